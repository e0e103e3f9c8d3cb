#pragma once
// The per-user private data directory: whole-file text reads and writes, existence, deletion.
// Every write is atomic: a temporary file in the same folder (its name unique to the process) is
// written, flushed, renamed over the old file and the folder flushed, so a crash mid-write leaves
// the old file whole.
//
// Saves go through the store's writer (engine/files_writer.h) one action at a time: commit()
// takes every file an action changes. A batch of several files is first written whole as the
// journal "lumivar.journal" (flushed, then renamed into place: that rename is the commit), then
// the files are replaced and the journal removed; recover(), at the next start, finishes a
// journal a kill interrupted, and drops one that was never whole. The writer is threaded by
// default (start_writer()); start_writer(false), or building with LUMIVAR_INLINE_WRITES (the
// browser build does), writes inline in the caller. on_committed() is told after each batch that
// reached the disk (the browser build syncs its storage there). Every other call first waits for
// the writes handed over.

#include <functional>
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
  // The first `n` bytes (fewer when the file is shorter), for a look at a large file's head.
  std::optional<std::string> read_head(const std::string& name, size_t n, std::string* err = nullptr) const;
  // Atomic replace at once, waiting for nothing: for tasks on the writer's thread.
  bool write_now(const std::string& name, const std::string& content, std::string* err = nullptr) const;
  // Runs `task` on the writer's thread (inline: now), in turn with the commits.
  void on_writer(std::function<void()> task) { writer_->hand_over_task(std::move(task)); }
  bool remove(const std::string& name) const;
  // Moves a file aside under a new name in the same folder (used to keep damaged saves).
  bool rename(const std::string& from, const std::string& to) const;

  // Before any read of a run (after lock()): finishes or drops an interrupted commit and
  // removes the temporaries of earlier runs. False (with `err`) when a commit could not be
  // finished; it stays for the next start.
  bool recover(std::string* err = nullptr);

  // From now on commits go to the writer thread (threaded) or are written inline.
  void start_writer(bool threaded = kThreadedWrites);
  // One action: every change reaches the disk, or none does. On the writer thread once it is
  // started (then true unless a name is not plain; the outcome comes from take_written()), else
  // at once (the outcome is also kept for take_written()).
  bool commit(FileBatch changes, std::string* err = nullptr);
  bool write_later(const std::string& name, std::string content, std::string* err = nullptr);
  // Kept in memory, written every `every`-th call or at the next flush() (engine/files_writer.h).
  void write_lazy(const std::string& name, std::string content, int every);
  void on_committed(std::function<void()> fn) { writer_->on_committed(std::move(fn)); }
  // Writes what is held lazily and waits until every write handed over is on the disk or has
  // failed.
  void flush() const;
  // Waits for every write handed over and logs the failures nobody collected.
  void drain();
  std::vector<FileWriter::Written> take_written();
  const FileWriter* writer() const { return writer_.get(); }
  // Told the name of every file this store replaced, removed or renamed (both names), once the
  // change is in place, on the thread that made it. A browser persists its saves through it.
  void on_change(std::function<void(const std::string& name)> fn) { changed_ = std::move(fn); }

#if defined(LUMIVAR_INLINE_WRITES) || defined(__EMSCRIPTEN__)
  static constexpr bool kThreadedWrites = false;
#else
  static constexpr bool kThreadedWrites = true;
#endif
  static constexpr const char* kJournal = "lumivar.journal";
  static constexpr const char* kLockFile = "lumivar.lock";
  // Whether `name` is one of the temporaries this store makes ("<file>.tmp-<pid>-<n>").
  static bool temporary_name(const std::string& name);

 private:
  bool replace(const std::string& name, const std::string& content, std::string* err, bool sync_folder) const;
  bool apply(const FileBatch& b, bool sync_folder, std::string* err) const;
  bool unlink_file(const std::string& name, std::string* err) const;
  // A regular file opened for reading (its status in `st`), or -1 with `err`.
  int open_regular(const std::string& name, std::string* err, struct stat& st) const;
  void make_writer(bool threaded);

  std::string dir_;
  std::unique_ptr<FileWriter> writer_;
  std::vector<FileWriter::Written> written_;  // refusals made at once
  std::function<void(const std::string&)> changed_;
  void changed(const std::string& name) const {
    if (changed_) changed_(name);
  }
};

// One game per data folder: an exclusive OS lock on "<dir>/lumivar.lock", which the system lets
// go when the process ends, however it ends. Taken before anything else touches the folder.
class DataLock {
 public:
  enum class Result { Taken, Held, Failed };  // Held: another process has it
  DataLock() = default;
  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;
  // Creates nothing but the folder (when missing) and the lock file.
  Result take(const std::string& dir, std::string& err);

 private:
  int fd_ = -1;
};

// The journal of one batch, and back; nullopt when the text is not a whole journal.
std::string encode_journal(const FileBatch& b);
std::optional<FileBatch> decode_journal(const std::string& text);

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
