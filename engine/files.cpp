#include "engine/files.h"

#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::optional<std::string> FileStore::read(const std::string& name, std::string* err,
                                           size_t max_bytes) const {
  flush();
  if (!plain_name(name, err)) return std::nullopt;
  const std::string p = path(name);
  // O_NONBLOCK: a pipe planted under the name must not hang the game; regular files ignore it.
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    set_err(err, "cannot open", p, errno);
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (err) *err = "not a regular file: " + p;
    ::close(fd);
    return std::nullopt;
  }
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
  if (writer_ && static_cast<size_t>(st.st_size) == out.size()) writer_->known(name, out, st);
  return out;
}

FileStore::~FileStore() {
  drain();
  writer_.reset();
}

void FileStore::drain() {
  if (!writer_) return;
  // Whatever is still waiting is written; failures nobody asked about yet are at least logged.
  writer_->flush();
  for (const auto& w : writer_->take_written())
    if (!w.ok) log::error("cannot save " + w.name + ": " + w.err);
}

void FileStore::start_writer() {
  if (writer_) return;
  writer_ = std::make_unique<FileWriter>(
      // No folder flush per save: a rename is whole after a kill either way, and after a power
      // loss the file is the old one or the new one; saves come every second.
      [this](const std::string& name, const std::string& bytes, std::string* err) {
        return replace(name, bytes, err, false);
      },
      [this](const std::string& name) { return path(name); });
}

void FileStore::flush() const {
  if (writer_) writer_->flush();
}

bool FileStore::write_later(const std::string& name, std::string content, std::string* err) {
  if (!plain_name(name, err)) {
    written_.push_back({name, false, err ? *err : "not a plain file name"});
    return false;
  }
  if (writer_) {
    writer_->hand_over(name, std::move(content));
    return true;
  }
  FileWriter::Written w{name, replace(name, content, err, true), {}};
  if (!w.ok && err) w.err = *err;
  written_.push_back(w);
  return w.ok;
}

std::vector<FileWriter::Written> FileStore::take_written() {
  std::vector<FileWriter::Written> out;
  out.swap(written_);
  if (writer_)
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
  const std::string tmp = p + ".tmp";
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
  return true;
}

bool FileStore::rename(const std::string& from, const std::string& to) const {
  flush();
  if (!plain_name(from, nullptr) || !plain_name(to, nullptr)) return false;
  if (::rename(path(from).c_str(), path(to).c_str()) != 0) {
    log::error("cannot rename " + path(from) + " to " + path(to) + ": " + std::strerror(errno));
    return false;
  }
  sync_dir(dir_);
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
