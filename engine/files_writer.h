#pragma once
// The writer of a file store. Saves are handed to it as finished bytes, one action (a batch of
// files, deletions included) at a time; it writes each batch whole through the store's commit
// (journaled when it holds several files, engine/files.h), so after a kill at any moment either
// every file of an action is new or none is.
//
// Threaded (the default on the desktop), it writes on a thread of its own so no frame waits on
// the disk; inline (the browser build, or LUMIVAR_INLINE_WRITES at compile time) it writes in the
// caller before hand_over() returns, so a host without threads gets the same behaviour.
//
// Batches still waiting are joined into one: the newest bytes of each file win, and the joined
// batch is the state after the last of them, so it is as whole as each one was. Bytes equal to
// what a file last held from the writer, or was last read holding (the file untouched since), are
// not written again. A batch that failed is kept and joined under the next one, so a later save
// can never put half of it on the disk. A "lazy" file (the world clock) is held in memory and
// written only every `every` hand-overs of it, or at flush().

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct stat;

namespace lv {

// One file of a batch: its new bytes, or none to delete it.
struct FileChange {
  std::string name;
  std::optional<std::string> bytes;
};
using FileBatch = std::vector<FileChange>;

class FileWriter {
 public:
  // What became of one handed-over file.
  struct Written {
    std::string name;
    bool ok = true;
    std::string err;
  };
  // `commit(batch, err)` puts one batch on the disk whole; `path(name)` tells where a file is.
  // `committed` (may be empty) is called after every batch that reached the disk, on the thread
  // that wrote it.
  using Commit = std::function<bool(const FileBatch&, std::string*)>;
  FileWriter(Commit commit, std::function<std::string(const std::string&)> path, bool threaded = true);
  ~FileWriter();  // writes whatever is still waiting, then stops
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void hand_over(FileBatch batch);
  void hand_over(const std::string& name, std::string bytes) { hand_over(FileBatch{{name, std::move(bytes)}}); }
  // Kept in memory; written on every `every`-th call for that name, or at flush(). A batch that
  // writes the same name drops it.
  void hand_over_lazy(const std::string& name, std::string bytes, int every);
  // The file `name` was just read whole as `bytes`, its status `st` (from the same open).
  void known(const std::string& name, const std::string& bytes, const struct stat& st);
  // Writes what is held lazily, then waits until everything handed over so far is written or
  // has failed; `retry` tries the batch that failed last once more too. `wait()` only waits.
  void flush(bool retry = false);
  void wait();
  void on_committed(std::function<void()> fn);
  // Runs `task` on the writer's thread (inline: now), after the batches handed over before it.
  void hand_over_task(std::function<void()> task);
  std::vector<Written> take_written();
  bool threaded() const { return threaded_; }
  uint64_t writes() const { return writes_; }    // files written
  uint64_t skipped() const { return skipped_; }  // files left alone, already holding their bytes
  uint64_t commits() const { return commits_; }  // batches that reached the disk

 private:
  struct Last {
    std::string bytes;
    uint64_t dev = 0, ino = 0, size = 0, mtime_ns = 0;
  };
  struct Lazy {
    std::string bytes;
    int calls = 0;
  };
  void run();
  void merge(FileBatch& into, FileBatch from) const;  // under mu_
  FileBatch take_retry(const FileBatch& next);         // under mu_
  void write_batch(FileBatch batch);                    // without mu_
  bool unchanged_since(const std::string& name, const std::string& bytes);
  void remember(const std::string& name, std::string bytes);

  Commit commit_;
  std::function<std::string(const std::string&)> path_;
  const bool threaded_;
  std::mutex mu_;
  std::condition_variable work_, idle_;
  FileBatch pending_;  // what waits, as one batch, names in the order they first waited
  FileBatch retry_;    // the batch that failed, joined under the next that shares a file with it
  std::unordered_map<std::string, Lazy> lazy_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false, stop_ = false;
  std::vector<Written> written_;
  std::function<void()> committed_;
  std::mutex last_mu_;
  std::unordered_map<std::string, Last> last_;  // under last_mu_
  std::atomic<uint64_t> writes_{0}, skipped_{0}, commits_{0};
  std::mutex inline_mu_;  // inline: one batch at a time
  std::thread thread_;
};

}  // namespace lv
