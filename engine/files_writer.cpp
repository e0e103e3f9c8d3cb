/*
 * Joins batches of file changes and passes them to a commit function, on a worker thread or in the
 * caller. Threaded, hand_over() adds to pending_ and run() takes all of it out for write_batch();
 * inline, hand_over() calls write_batch() itself. Both first pull in a failed batch that shares a
 * file, and write_batch() puts what fails into retry_. mu_ guards the queues, outcomes and flags,
 * last_mu_ the record of bytes and file status by which unchanged files are skipped; neither is
 * held during the commit.
 */
#include "engine/files_writer.h"

#include <sys/stat.h>

#include <algorithm>

namespace lv {

FileWriter::FileWriter(Commit commit, std::function<std::string(const std::string&)> path, bool threaded)
    : commit_(std::move(commit)), path_(std::move(path)), threaded_(threaded) {
  if (threaded_) thread_ = std::thread([this] { run(); });
}

FileWriter::~FileWriter() {
  if (!threaded_) return;
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  work_.notify_all();
  // join() returns only once run() has seen stop_ with both queues empty, so waiting batches and
  // tasks finish while the members they use still exist.
  thread_.join();
}

// The later entry wins: [a1, b1] merged with [b2, c1] gives [a1, b2, c1]. A deletion replaces
// waiting bytes in the same way.
void FileWriter::merge(FileBatch& into, FileBatch from) const {
  for (FileChange& c : from) {
    auto it = std::find_if(into.begin(), into.end(), [&](const FileChange& o) { return o.name == c.name; });
    if (it == into.end())
      into.push_back(std::move(c));
    else
      it->bytes = std::move(c.bytes);  // an older version waiting keeps its place, not its bytes
  }
}

void FileWriter::hand_over(FileBatch batch) {
  if (batch.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // A lazy copy is older than the bytes handed over now; left here, a later flush() would write
    // it over them.
    for (const FileChange& c : batch) lazy_.erase(c.name);
    if (threaded_) merge(pending_, std::move(batch));
  }
  if (threaded_) {
    work_.notify_one();
    return;
  }
  // Held through the whole write, while mu_ is taken only for short steps inside it.
  std::lock_guard<std::mutex> one(inline_mu_);
  FileBatch b;
  {
    std::lock_guard<std::mutex> lock(mu_);
    b = take_retry(batch);
  }
  // The failed batch is the base and the new one goes over it, so newer bytes win.
  merge(b, std::move(batch));
  write_batch(std::move(b));
}

void FileWriter::hand_over_lazy(const std::string& name, std::string bytes, int every) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    Lazy& l = lazy_[name];
    l.bytes = std::move(bytes);
    // With every = 3, two calls only replace the bytes; the third hands them over and erases the
    // entry, which restarts the count. Zero or less counts as 1.
    if (++l.calls < std::max(every, 1)) return;
    bytes = std::move(l.bytes);
    lazy_.erase(name);
  }
  // Outside the lock's scope, since hand_over() locks mu_ itself and a std::mutex must not be
  // locked twice by one thread.
  hand_over(name, std::move(bytes));
}

FileBatch FileWriter::take_retry(const FileBatch& next) {
  // Only a batch that shares a file with the failed one must carry it: written alone, it would
  // put that file's part of the failed action on the disk without the rest. Others go alone,
  // so one file that always fails does not stop every save.
  const bool shares = std::any_of(next.begin(), next.end(), [&](const FileChange& c) {
    return std::any_of(retry_.begin(), retry_.end(), [&](const FileChange& r) { return r.name == c.name; });
  });
  FileBatch out;
  if (shares) out.swap(retry_);
  return out;
}

void FileWriter::flush(bool retry) {
  FileBatch held;
  {
    std::lock_guard<std::mutex> lock(mu_);
    for (auto& [name, l] : lazy_) held.push_back({name, std::move(l.bytes)});
    lazy_.clear();
    if (retry && !retry_.empty()) {
      merge(held, std::move(retry_));
      retry_.clear();
    }
  }
  hand_over(std::move(held));
  wait();
}

void FileWriter::wait() {
  if (!threaded_) return;
  std::unique_lock<std::mutex> lock(mu_);
  // Empty queues are not enough: run() empties pending_ before it writes, and busy_ covers the
  // time until that write ends.
  idle_.wait(lock, [&] { return pending_.empty() && tasks_.empty() && !busy_; });
}

void FileWriter::hand_over_task(std::function<void()> task) {
  if (!task) return;
  if (!threaded_) {
    task();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mu_);
    tasks_.push_back(std::move(task));
  }
  work_.notify_one();
}

void FileWriter::on_committed(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mu_);
  committed_ = std::move(fn);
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
  // A file whose status cannot be read counts as changed, so it is written.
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

void FileWriter::write_batch(FileBatch batch) {
  std::vector<Written> outcome;
  FileBatch todo;
  for (FileChange& c : batch) {
    outcome.push_back({c.name, true, {}});
    // A deletion has no bytes to compare, so it goes to the commit each time.
    if (c.bytes && unchanged_since(c.name, *c.bytes)) {
      ++skipped_;
      continue;
    }
    todo.push_back(std::move(c));
  }
  bool ok = true;
  std::string err;
  if (!todo.empty()) {
    ok = commit_(todo, &err);
    if (ok) {
      writes_ += todo.size();
      ++commits_;
      for (FileChange& c : todo) {
        if (c.bytes) {
          remember(c.name, *c.bytes);
        } else {
          std::lock_guard<std::mutex> last_lock(last_mu_);
          last_.erase(c.name);
        }
      }
    } else {
      std::lock_guard<std::mutex> last_lock(last_mu_);
      // After a failure the record may no longer match the disk; without it the next write of
      // these files cannot be skipped.
      for (const FileChange& c : todo) last_.erase(c.name);
    }
  }
  std::function<void()> committed;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (!ok) {
      // Kept whole for the next batch that touches it (an older failure not joined here stays).
      merge(retry_, std::move(todo));
      // Files skipped above are not in retry_, so they still report success in a failed batch.
      for (Written& w : outcome)
        if (std::any_of(retry_.begin(), retry_.end(), [&](const FileChange& c) { return c.name == w.name; }))
          w.ok = false, w.err = err;
    }
    for (Written& w : outcome) written_.push_back(std::move(w));
    if (ok && !todo.empty()) committed = committed_;
  }
  // Runs after mu_ is released, so the callback can use methods that lock it, such as
  // take_written(). A batch whose files were all skipped does not get here with a callback.
  if (committed) committed();
}

void FileWriter::run() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    work_.wait(lock, [&] { return stop_ || !pending_.empty() || !tasks_.empty(); });
    if (pending_.empty() && tasks_.empty()) break;  // stopping, and nothing left to write
    busy_ = true;
    if (!pending_.empty()) {
      FileBatch b = take_retry(pending_);
      merge(b, std::move(pending_));
      pending_.clear();
      lock.unlock();
      write_batch(std::move(b));
    } else {
      // One task a round, and only when no batch waits: a batch that arrives meanwhile is written
      // before the next task.
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
    }
    lock.lock();
    busy_ = false;
    if (pending_.empty() && tasks_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace lv
