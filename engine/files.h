#pragma once
// The per-user private data directory: whole-file text reads and writes, existence, deletion.
// Every write is atomic: a temporary file in the same folder is written, flushed, renamed over
// the old file and the folder flushed, so a crash mid-write leaves the old file whole.
// With its writer started, saves are written on a thread of their own (engine/files_writer.h),
// the same way less the folder flush; every other call first waits for the writes handed over.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files_writer.h"

namespace lv {

class FileStore {
 public:
  explicit FileStore(std::string dir);  // creates the directory if missing
  ~FileStore();                          // writes whatever is still handed over
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const;

  bool exists(const std::string& name) const;  // a regular file (through links) is there
  // What stands under a name: nothing, a regular file (through links), or something else (a
  // folder, a pipe, a device, a link that dangles or loops), which must never be read or written.
  enum class Entry { Absent, Regular, Other };
  Entry entry(const std::string& name) const;
  // Whole file, or nullopt (with `err`) when missing, unreadable or larger than `max_bytes`.
  std::optional<std::string> read(const std::string& name, std::string* err = nullptr,
                                  size_t max_bytes = 16 * 1024 * 1024) const;
  // Atomic replace. On failure the old file is kept, the temporary removed, false returned.
  bool write(const std::string& name, const std::string& content, std::string* err = nullptr) const;
  bool remove(const std::string& name) const;
  // Moves a file aside under a new name in the same folder (used to keep damaged saves).
  bool rename(const std::string& from, const std::string& to) const;

  // From now on write_later() hands writes to the writer thread.
  void start_writer();
  // Atomic replace, on the writer thread once it is started (then true unless the name is not
  // plain; the outcome comes from take_written()), else at once (the outcome is also kept for
  // take_written()).
  bool write_later(const std::string& name, std::string content, std::string* err = nullptr);
  // Waits until every write handed over is on the disk or has failed.
  void flush() const;
  // Waits for every write handed over and logs the failures nobody collected.
  void drain();
  std::vector<FileWriter::Written> take_written();
  const FileWriter* writer() const { return writer_.get(); }

 private:
  bool replace(const std::string& name, const std::string& content, std::string* err, bool sync_folder) const;

  std::string dir_;
  std::unique_ptr<FileWriter> writer_;
  std::vector<FileWriter::Written> written_;  // outcomes of writes made at once
};

// The default data directory: SDL's preference path for the game.
std::string default_data_dir();

// Whether `dir` can hold the saves: it is (or can be made) a folder in which a file can be
// created, written and removed. False with the reason in `err`.
bool usable_data_dir(const std::string& dir, std::string& err);

// Writes `content` to any path (a picture or a dump a script asks for; not atomic). False with
// `err` when the file cannot be opened, fully written or closed, a full disk included.
bool write_whole_file(const std::string& path, const std::string& content, std::string& err);

// All n bytes to or from `fd`, through short transfers and interruptions; false with errno set
// (a transfer that makes no progress fails rather than spinning, and a read stops at the end).
bool write_all(int fd, const void* data, size_t n);
bool read_all(int fd, void* into, size_t n);

}  // namespace lv
