#pragma once
// The writer thread of a file store: saves are handed to it as finished bytes and it replaces
// the files one after another, so no frame waits on the disk. A newer version of a file that is
// still waiting replaces the older one, and bytes equal to what the file last held from it, or
// was last read holding (the file untouched since), are not written again.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct stat;

namespace lv {

class FileWriter {
 public:
  // What became of one handed-over write.
  struct Written {
    std::string name;
    bool ok = true;
    std::string err;
  };
  // `replace(name, bytes, err)` does the atomic write; `path(name)` tells where the file is.
  FileWriter(std::function<bool(const std::string&, const std::string&, std::string*)> replace,
             std::function<std::string(const std::string&)> path);
  ~FileWriter();  // writes whatever is still waiting, then stops
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void hand_over(const std::string& name, std::string bytes);
  // The file `name` was just read whole as `bytes`, its status `st` (from the same open).
  void known(const std::string& name, const std::string& bytes, const struct stat& st);
  // Waits until everything handed over so far is written or has failed.
  void flush();
  std::vector<Written> take_written();
  uint64_t writes() const { return writes_; }
  uint64_t skipped() const { return skipped_; }

 private:
  struct Last {
    std::string bytes;
    uint64_t dev = 0, ino = 0, size = 0, mtime_ns = 0;
  };
  void run();
  bool unchanged_since(const std::string& name, const std::string& bytes);
  void remember(const std::string& name, std::string bytes);

  std::function<bool(const std::string&, const std::string&, std::string*)> replace_;
  std::function<std::string(const std::string&)> path_;
  std::mutex mu_;
  std::condition_variable work_, idle_;
  std::deque<std::string> order_;                       // names waiting, oldest first
  std::unordered_map<std::string, std::string> bytes_;  // their newest bytes
  bool busy_ = false, stop_ = false;
  std::vector<Written> written_;
  std::mutex last_mu_;
  std::unordered_map<std::string, Last> last_;  // under last_mu_
  std::atomic<uint64_t> writes_{0}, skipped_{0};
  std::thread thread_;
};

}  // namespace lv
