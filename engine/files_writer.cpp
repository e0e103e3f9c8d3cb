#include "engine/files_writer.h"

#include <sys/stat.h>

namespace lv {

FileWriter::FileWriter(std::function<bool(const std::string&, const std::string&, std::string*)> replace,
                       std::function<std::string(const std::string&)> path)
    : replace_(std::move(replace)), path_(std::move(path)), thread_([this] { run(); }) {}

FileWriter::~FileWriter() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  work_.notify_all();
  thread_.join();
}

void FileWriter::hand_over(const std::string& name, std::string bytes) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    auto [it, fresh] = bytes_.insert_or_assign(name, std::move(bytes));
    if (fresh) order_.push_back(name);  // an older version waiting keeps its place, not its bytes
  }
  work_.notify_one();
}

void FileWriter::flush() {
  std::unique_lock<std::mutex> lock(mu_);
  idle_.wait(lock, [&] { return order_.empty() && !busy_; });
}

std::vector<FileWriter::Written> FileWriter::take_written() {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<Written> out;
  out.swap(written_);
  return out;
}

namespace {
uint64_t mtime_ns(const struct stat& st) {
  return static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000ull + static_cast<uint64_t>(st.st_mtim.tv_nsec);
}
}  // namespace

void FileWriter::known(const std::string& name, const std::string& bytes, const struct stat& st) {
  std::lock_guard<std::mutex> lock(last_mu_);
  last_[name] = {bytes, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                 static_cast<uint64_t>(st.st_size), mtime_ns(st)};
}

bool FileWriter::unchanged_since(const std::string& name, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(last_mu_);
  auto it = last_.find(name);
  if (it == last_.end() || it->second.bytes != bytes) return false;
  struct stat st;
  if (::stat(path_(name).c_str(), &st) != 0) return false;
  const Last& l = it->second;
  return l.dev == st.st_dev && l.ino == st.st_ino && l.size == static_cast<uint64_t>(st.st_size) &&
         l.mtime_ns == mtime_ns(st);
}

void FileWriter::remember(const std::string& name, std::string bytes) {
  struct stat st;
  const bool there = ::stat(path_(name).c_str(), &st) == 0;
  std::lock_guard<std::mutex> lock(last_mu_);
  if (!there) {
    last_.erase(name);
    return;
  }
  last_[name] = {std::move(bytes), static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                 static_cast<uint64_t>(st.st_size), mtime_ns(st)};
}

void FileWriter::run() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    work_.wait(lock, [&] { return stop_ || !order_.empty(); });
    if (order_.empty()) break;  // stopping, and nothing left to write
    const std::string name = std::move(order_.front());
    order_.pop_front();
    std::string bytes = std::move(bytes_.at(name));
    bytes_.erase(name);
    busy_ = true;
    lock.unlock();

    Written w{name, true, {}};
    if (unchanged_since(name, bytes)) {
      ++skipped_;
    } else {
      w.ok = replace_(name, bytes, &w.err);
      ++writes_;
      if (w.ok) {
        remember(name, std::move(bytes));
      } else {
        std::lock_guard<std::mutex> last_lock(last_mu_);
        last_.erase(name);
      }
    }

    lock.lock();
    busy_ = false;
    written_.push_back(std::move(w));
    if (order_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace lv
