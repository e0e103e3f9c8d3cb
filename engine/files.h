#pragma once
// The per-user private data directory: whole-file text reads and writes, existence, deletion.
// Every write is atomic: a temporary file in the same folder is written, flushed, renamed over
// the old file and the folder flushed, so a crash mid-write leaves the old file whole.

#include <optional>
#include <string>

namespace lv {

class FileStore {
 public:
  explicit FileStore(std::string dir);  // creates the directory if missing
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const;

  bool exists(const std::string& name) const;
  // Whole file, or nullopt (with `err`) when missing, unreadable or larger than `max_bytes`.
  std::optional<std::string> read(const std::string& name, std::string* err = nullptr,
                                  size_t max_bytes = 16 * 1024 * 1024) const;
  // Atomic replace. On failure the old file is kept, the temporary removed, false returned.
  bool write(const std::string& name, const std::string& content, std::string* err = nullptr) const;
  bool remove(const std::string& name) const;
  // Moves a file aside under a new name in the same folder (used to keep damaged saves).
  bool rename(const std::string& from, const std::string& to) const;

 private:
  std::string dir_;
};

// The default data directory: SDL's preference path for the game.
std::string default_data_dir();

}  // namespace lv
