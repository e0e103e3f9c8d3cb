#include "engine/files.h"

#include <SDL.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/log.h"

namespace lv {

namespace {

// Only plain names in the data directory itself: nothing can reach outside it.
bool plain_name(const std::string& name, std::string* err) {
  const bool ok = !name.empty() && name.find('/') == std::string::npos &&
                  name.find('\\') == std::string::npos && name.find('\0') == std::string::npos &&
                  name.find("..") == std::string::npos && name != ".";
  if (!ok && err) *err = "not a plain file name: \"" + name + "\"";
  return ok;
}

void set_err(std::string* err, const std::string& what, const std::string& path, int e) {
  if (err) *err = what + " " + path + ": " + std::strerror(e);
}

void sync_dir(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileStore::FileStore(std::string dir) : dir_(std::move(dir)) {
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  if (dir_.empty()) dir_ = ".";
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) log::error("cannot create the data directory " + dir_ + ": " + ec.message());
  make_writer(false);
}

void FileStore::make_writer(bool threaded) {
  std::function<void()> told;
  writer_ = std::make_unique<FileWriter>(
      // Threaded, a single file needs no folder flush: a rename is whole after a kill either way,
      // and after a power loss the file is the old one or the new one; saves come every second.
      [this, threaded](const FileBatch& b, std::string* err) { return apply(b, !threaded, err); },
      [this](const std::string& name) { return path(name); }, threaded);
}

bool FileStore::temporary_name(const std::string& name) {
  // "<file>.tmp-<digits>-<digits>", exactly.
  const size_t at = name.rfind(".tmp-");
  if (at == std::string::npos || at == 0) return false;
  const std::string rest = name.substr(at + 5);
  const size_t dash = rest.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 >= rest.size()) return false;
  for (size_t i = 0; i < rest.size(); ++i)
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return false;
  return true;
}

DataLock::~DataLock() {
  if (fd_ >= 0) ::close(fd_);
}

DataLock::Result DataLock::take(const std::string& dir, std::string& err) {
  if (fd_ >= 0) return Result::Taken;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string p = dir + "/" + FileStore::kLockFile;
  // O_NOFOLLOW: a planted link must not make us create or lock a file elsewhere.
  const int fd = ::open(p.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);  // flock needs no write access
  if (fd < 0) {
    set_err(&err, "cannot open the lock", p, errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) {
      err = "another Lumivar is already running on " + dir + " (it holds the lock " + p + ")";
      return Result::Held;
    }
    set_err(&err, "cannot lock", p, e);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Taken;
}

std::string FileStore::path(const std::string& name) const { return dir_ + "/" + name; }

bool FileStore::exists(const std::string& name) const {
  flush();
  if (!plain_name(name, nullptr)) return false;
  struct stat st;
  return ::stat(path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileStore::Entry FileStore::entry(const std::string& name) const {
  flush();
  if (!plain_name(name, nullptr)) return Entry::Other;
  const std::string p = path(name);
  struct stat st;
  if (::stat(p.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? Entry::Regular : Entry::Other;
  // Nothing there, or a link that leads nowhere; any other failure (a loop, no access) is not a
  // missing file either.
  if (errno != ENOENT) return Entry::Other;
  return ::lstat(p.c_str(), &st) == 0 ? Entry::Other : Entry::Absent;
}

int FileStore::open_regular(const std::string& name, std::string* err, struct stat& st) const {
  flush();
  if (!plain_name(name, err)) return -1;
  const std::string p = path(name);
  // O_NONBLOCK: a pipe planted under the name must not hang the game; regular files ignore it.
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    set_err(err, "cannot open", p, errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (err) *err = "not a regular file: " + p;
    ::close(fd);
    return -1;
  }
  return fd;
}

std::optional<std::string> FileStore::read(const std::string& name, std::string* err,
                                           size_t max_bytes) const {
  struct stat st;
  const int fd = open_regular(name, err, st);
  if (fd < 0) return std::nullopt;
  const std::string p = path(name);
  if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    if (err) *err = "file too large (" + std::to_string(st.st_size) + " bytes): " + p;
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      set_err(err, "cannot read", p, errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow while we read it.
    if (out.size() + static_cast<size_t>(n) > max_bytes) {
      if (err) *err = "file too large: " + p;
      ::close(fd);
      return std::nullopt;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // A save of the very bytes just read (a start saving what it loaded) need not touch the disk.
  if (static_cast<size_t>(st.st_size) == out.size()) writer_->known(name, out, st);
  return out;
}

FileStore::~FileStore() {
  drain();
  writer_.reset();
}

void FileStore::drain() {
  // Whatever is still waiting is written; failures nobody asked about yet are at least logged.
  writer_->flush(/*retry=*/true);
  for (const auto& w : writer_->take_written())
    if (!w.ok) log::error("cannot save " + w.name + ": " + w.err);
}

void FileStore::start_writer(bool threaded) {
  if (writer_->threaded() == threaded) return;
  drain();
  make_writer(threaded);
}

void FileStore::flush() const { writer_->flush(); }

bool FileStore::commit(FileBatch changes, std::string* err) {
  for (const FileChange& c : changes) {
    std::string why;
    if (!plain_name(c.name, &why)) {
      if (err) *err = why;
      written_.push_back({c.name, false, why});
      return false;
    }
  }
  if (writer_->threaded()) {
    writer_->hand_over(std::move(changes));
    return true;
  }
  std::vector<std::string> names;
  for (const FileChange& c : changes) names.push_back(c.name);
  writer_->hand_over(std::move(changes));
  // Inline: the outcome is known now.
  bool ok = true;
  for (auto& w : writer_->take_written()) {
    if (!w.ok && std::find(names.begin(), names.end(), w.name) != names.end()) {
      ok = false;
      if (err) *err = w.err;
    }
    written_.push_back(std::move(w));
  }
  return ok;
}

bool FileStore::write_later(const std::string& name, std::string content, std::string* err) {
  return commit(FileBatch{{name, std::move(content)}}, err);
}

void FileStore::write_lazy(const std::string& name, std::string content, int every) {
  if (!plain_name(name, nullptr)) return;
  writer_->hand_over_lazy(name, std::move(content), every);
}

std::vector<FileWriter::Written> FileStore::take_written() {
  std::vector<FileWriter::Written> out;
  out.swap(written_);
  for (auto& w : writer_->take_written()) out.push_back(std::move(w));
  return out;
}

bool write_all(int fd, const void* data, size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;  // no progress: retrying would spin for ever
      return false;
    }
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

bool read_all(int fd, void* into, size_t n) {
  auto* p = static_cast<char*>(into);
  while (n > 0) {
    const ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got == 0) errno = EIO;  // the file ended first
      return false;
    }
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool FileStore::write(const std::string& name, const std::string& content, std::string* err) const {
  if (!plain_name(name, err)) return false;
  flush();  // one writer per file at a time, and the newest bytes last
  return replace(name, content, err, true);
}

bool FileStore::replace(const std::string& name, const std::string& content, std::string* err,
                        bool sync_folder) const {
  const std::string p = path(name);
  // Unique to this process and write: two writers never share a temporary, and one a kill left
  // is known for what it is at the next start.
  static std::atomic<uint64_t> serial{0};
  const std::string tmp = p + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  // O_NOFOLLOW: a planted link must not redirect the write elsewhere.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    set_err(err, "cannot create", tmp, errno);
    return false;
  }
  auto fail = [&](const char* what) {
    const int e = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    set_err(err, what, tmp, e);
    return false;
  };
  if (!write_all(fd, content.data(), content.size())) return fail("cannot write");
  if (::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    set_err(err, "cannot close", tmp, e);
    return false;
  }
  if (::rename(tmp.c_str(), p.c_str()) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    set_err(err, "cannot replace", p, e);
    return false;
  }
  if (sync_folder) sync_dir(dir_);
  changed(name);
  return true;
}

bool FileStore::remove(const std::string& name) const {
  flush();
  if (!plain_name(name, nullptr)) return false;
  const std::string p = path(name);
  if (::unlink(p.c_str()) != 0) {
    if (errno == ENOENT) return true;
    log::error("cannot delete " + p + ": " + std::strerror(errno));
    return false;
  }
  sync_dir(dir_);
  changed(name);
  return true;
}

std::optional<std::string> FileStore::read_head(const std::string& name, size_t n, std::string* err) const {
  struct stat st;
  const int fd = open_regular(name, err, st);
  if (fd < 0) return std::nullopt;
  std::string out(std::min<size_t>(n, static_cast<size_t>(st.st_size)), '\0');
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  out.resize(got);
  return out;
}

bool FileStore::write_now(const std::string& name, const std::string& content, std::string* err) const {
  if (!plain_name(name, err)) return false;
  return replace(name, content, err, true);
}

bool FileStore::unlink_file(const std::string& name, std::string* err) const {
  const std::string p = path(name);
  if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
    set_err(err, "cannot delete", p, errno);
    return false;
  }
  changed(name);
  return true;
}

bool FileStore::apply(const FileBatch& b, bool sync_folder, std::string* err) const {
  if (b.size() == 1) {
    const FileChange& c = b.front();
    if (c.bytes) return replace(c.name, *c.bytes, err, sync_folder);
    const bool ok = unlink_file(c.name, err);
    if (ok && sync_folder) sync_dir(dir_);
    return ok;
  }
  // The journal's rename is the commit: before it nothing has changed, after it the next start
  // finishes what a kill left undone.
  if (!replace(kJournal, encode_journal(b), err, true)) return false;
  for (const FileChange& c : b) {
    const bool ok = c.bytes ? replace(c.name, *c.bytes, err, false) : unlink_file(c.name, err);
    if (!ok) return false;  // the journal stays: the next commit or start completes the batch
  }
  sync_dir(dir_);  // the new files are there for good before the journal goes
  std::string why;
  if (!unlink_file(kJournal, &why)) log::error(why);
  return true;
}

bool FileStore::recover(std::string* err) {
  writer_->wait();
  bool ok = true;
  const std::string jp = path(kJournal);
  struct stat st;
  if (::lstat(jp.c_str(), &st) == 0) {
    std::string why;
    std::optional<std::string> text = S_ISREG(st.st_mode) ? read(kJournal, &why, size_t{1} << 31) : std::nullopt;
    std::optional<FileBatch> b = text ? decode_journal(*text) : std::nullopt;
    bool names_ok = b.has_value();
    if (b)
      for (const FileChange& c : *b) names_ok = names_ok && plain_name(c.name, nullptr) && c.name != kJournal;
    if (b && names_ok) {
      for (const FileChange& c : *b) {
        if (c.bytes ? replace(c.name, *c.bytes, &why, false) : unlink_file(c.name, &why)) continue;
        ok = false;
        break;
      }
      if (ok) {
        sync_dir(dir_);
        unlink_file(kJournal, nullptr);
        log::warn("finished the save of " + std::to_string(b->size()) + " files that was cut short");
      } else if (err) {
        *err = "cannot finish the save that was cut short: " + why;
      }
    } else {
      // Never whole means never committed: the files it named still hold the action before.
      log::warn("dropped an unfinished save journal " + jp + (why.empty() ? "" : " (" + why + ")"));
      if (S_ISREG(st.st_mode)) unlink_file(kJournal, nullptr);
    }
  }
  // Temporaries of earlier runs (this process holds the lock: nobody else writes here).
  if (DIR* d = ::opendir(dir_.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      struct stat t;
      if (temporary_name(name) && ::lstat(path(name).c_str(), &t) == 0 && S_ISREG(t.st_mode))
        ::unlink(path(name).c_str());
    }
    ::closedir(d);
  }
  sync_dir(dir_);
  return ok;
}

namespace {

constexpr const char* kJournalHead = "LUMIVAR-JOURNAL 1\n";

uint64_t fnv1a(const std::string& s, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(s[i])) * 1099511628211ull;
  return h;
}

// A decimal number followed by `end`, from `at`; false when anything else is there.
bool number(const std::string& s, size_t& at, char end, uint64_t& out) {
  out = 0;
  const size_t from = at;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9' && at - from < 19) out = out * 10 + static_cast<uint64_t>(s[at++] - '0');
  if (at == from || at >= s.size() || s[at] != end) return false;
  ++at;
  return true;
}

}  // namespace

// "LUMIVAR-JOURNAL 1", the number of files, then per file "W <name length> <byte count>" and the
// name and bytes, or "D <name length>" and the name; last the hash of all before it.
std::string encode_journal(const FileBatch& b) {
  std::string out = kJournalHead;
  out += std::to_string(b.size()) + "\n";
  for (const FileChange& c : b) {
    if (c.bytes) {
      out += "W " + std::to_string(c.name.size()) + " " + std::to_string(c.bytes->size()) + "\n";
      out += c.name + "\n" + *c.bytes + "\n";
    } else {
      out += "D " + std::to_string(c.name.size()) + "\n" + c.name + "\n";
    }
  }
  out += "END " + std::to_string(fnv1a(out, out.size())) + "\n";
  return out;
}

std::optional<FileBatch> decode_journal(const std::string& s) {
  const std::string head = kJournalHead;
  if (s.compare(0, head.size(), head) != 0) return std::nullopt;
  size_t at = head.size();
  uint64_t count = 0;
  if (!number(s, at, '\n', count) || count > 4096) return std::nullopt;
  FileBatch b;
  for (uint64_t i = 0; i < count; ++i) {
    if (at + 2 > s.size() || (s[at] != 'W' && s[at] != 'D') || s[at + 1] != ' ') return std::nullopt;
    const bool write = s[at] == 'W';
    at += 2;
    uint64_t name_len = 0, bytes_len = 0;
    if (write ? !number(s, at, ' ', name_len) || !number(s, at, '\n', bytes_len) : !number(s, at, '\n', name_len))
      return std::nullopt;
    if (name_len == 0 || name_len > 255 || name_len + 1 > s.size() - at) return std::nullopt;
    FileChange c{s.substr(at, name_len), std::nullopt};
    at += name_len;
    if (s[at++] != '\n') return std::nullopt;
    if (write) {
      if (bytes_len + 1 > s.size() - at) return std::nullopt;
      c.bytes = s.substr(at, bytes_len);
      at += bytes_len;
      if (s[at++] != '\n') return std::nullopt;
    }
    b.push_back(std::move(c));
  }
  const size_t end_at = at;
  if (s.compare(at, 4, "END ") != 0) return std::nullopt;
  at += 4;
  // The hash may use all 20 digits: compared as text.
  const size_t nl = s.find('\n', at);
  if (nl == std::string::npos || nl + 1 != s.size()) return std::nullopt;
  if (s.substr(at, nl - at) != std::to_string(fnv1a(s, end_at))) return std::nullopt;
  return b;
}

bool FileStore::rename(const std::string& from, const std::string& to) const {
  flush();
  if (!plain_name(from, nullptr) || !plain_name(to, nullptr)) return false;
  if (::rename(path(from).c_str(), path(to).c_str()) != 0) {
    log::error("cannot rename " + path(from) + " to " + path(to) + ": " + std::strerror(errno));
    return false;
  }
  sync_dir(dir_);
  changed(from);
  changed(to);
  return true;
}

bool usable_data_dir(const std::string& dir, std::string& err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) {
    err = "cannot use " + dir + " as the data directory: " + (ec ? ec.message() : std::strerror(errno));
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    err = "cannot use " + dir + " as the data directory: it is not a folder";
    return false;
  }
  // Permissions alone do not tell (a read-only disk, a special file system): try it.
  const std::string probe = dir + "/.lumivar-probe-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  const bool wrote = fd >= 0 && ::write(fd, "x", 1) == 1;
  const int e = errno;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
  if (!wrote) {
    err = "cannot use " + dir + " as the data directory: cannot write in it: " + std::strerror(e);
    return false;
  }
  return true;
}

bool write_whole_file(const std::string& path, const std::string& content, std::string& err) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    set_err(&err, "cannot write", path, errno);
    return false;
  }
  if (!write_all(fd, content.data(), content.size())) {
    set_err(&err, "cannot write", path, errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    set_err(&err, "cannot write", path, errno);
    return false;
  }
  return true;
}

std::string default_data_dir() {
  if (char* p = SDL_GetPrefPath("Lumivar", "Lumivar")) {
    std::string dir(p);
    SDL_free(p);
    return dir;
  }
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.lumivar";
  return "lumivar-data";
}

}  // namespace lv
