#pragma once
// Reads, writes and deletes the save files. One static module; the controller tells it which
// store (data directory) to use once at start.
//
// A file that exists but cannot be read, parsed, or holds a value of the wrong type, and anything
// under a save's name that is not a regular file (a folder, a pipe, a device, a broken link), is
// never overwritten blindly: it is moved aside as "<name>.bad-<time>", the error is logged, and
// the load reports Damaged with a notice for the player, so that record starts from its defaults.
// A save that cannot be written is told once per run of failures of that file, logged with
// back-off, and tried again at the next save.
//
// Actions. Everything one action saves or deletes reaches the disk as one commit (the store's
// journal, engine/files.h): open a `JsonSaveLoadModule::Dongzuo` for the action's length, and
// every SaveData()/DeleteData()/chongkai() inside it is held until the outermost one closes, then
// committed whole. Loads inside an action see what it has saved or deleted so far. The command
// table, the generated controls' taps, the controller's tick and the delayed routines that save
// each run inside one, so callers of SaveData() need not. A save outside any action is an action
// of its own.
//
// The world clock is saved with SaveLater(): held in memory, written every tenth counted second,
// and at every flush() (going to the background, quitting), so a kill loses at most ten counted
// seconds of clock and nothing else.
//
// What the writer met is told at the end of every action, one that saved nothing included (the
// controller's every tick is one), so a failure is shown on the tick after the writer reports it.
// flush() waits for the writer (threaded on the desktop, inline in the browser build; see
// engine/files_writer.h); it does not cut an open action short.

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/record_files.h"
#include "core/record_schema.h"
#include "core/save_repair.h"
#include "engine/files.h"
#include "engine/json_io.h"
#include "engine/random.h"

enum class LoadStatus { Found, Absent, Damaged };

template <class T>
struct LoadResult {
  LoadStatus status = LoadStatus::Absent;
  T record{};                        // Found: the file's record; otherwise the defaults
  std::string message;               // Damaged: the notice for the player
  std::vector<std::string> repairs;  // Found: values repaired on load (already logged)

  bool found() const { return status == LoadStatus::Found; }
};

class JsonSaveLoadModule {
 public:
  JsonSaveLoadModule() = delete;

  // The seven save files, in the order the full reset deletes them (core/record_files.h).
  static constexpr std::array<const char*, 7> kSaveFiles = kRecordFiles;
  static constexpr const char* kPlayerIdFile = "kewang.json";

  static void use(lv::FileStore* store);
  static lv::FileStore* store();
  // Told when a save could not be written (the controller shows it as a notice); also logged.
  static void on_save_failed(std::function<void(const std::string&)> notice);
  // Waits until every save handed over is on the disk, and tells what failed.
  static void flush();

  // One action (see the top of this file). Nests; not copied.
  class Dongzuo {
   public:
    Dongzuo();
    ~Dongzuo();
    Dongzuo(const Dongzuo&) = delete;
    Dongzuo& operator=(const Dongzuo&) = delete;
  };
  static bool in_action();

  // Held in memory; on the disk every `every`-th call, with flush(), or with a commit of it.
  template <SavedRecord T>
  static void SaveLater(const T& record, int every) {
    save_lazy(record_file<T>(), lv::json::write(record), every);
  }

  // Deletes the record's file (inside an action: with the action's commit).
  template <SavedRecord T>
  static void DeleteData() {
    delete_file(record_file<T>());
  }

  // Writes the record to its own file (core/record_files.h). Every write of a record goes
  // through here. The bytes are made now; with the store's writer started the file is written
  // on its thread (true: handed over; a failure is told at a later save or flush()).
  template <SavedRecord T>
  static bool SaveData(const T& record) {
    return save_text(record_file<T>(), lv::json::write(record));
  }
  // A save names no file: it follows from the record's type.
  template <class T>
  static bool SaveData(const T& record, const std::string& name) = delete;

  // Reads the record from its own file. Logs the full path; a missing file logs
  // "File not found: " + path and gives Absent.
  template <SavedRecord T>
  static LoadResult<T> LoadData() {
    const std::string name = record_file<T>();
    LoadResult<T> r;
    const std::optional<std::string> text = load_text(name, r.status, r.message);
    if (!text) return r;
    lv::json::Issues issues;
    std::string err;
    std::optional<T> rec = lv::json::read<T>(*text, issues, &err, lv::json::kMaxBytes, record_max_values<T>());
    if (!rec || !issues.ok()) {
      r.status = LoadStatus::Damaged;
      r.message = rec ? set_aside(name, issues.errors, issues.more_errors) : set_aside(name, {err});
      return r;
    }
    r.status = LoadStatus::Found;
    r.record = std::move(*rec);
    note_repairs(name, issues.repairs, r.repairs, issues.more_repairs);
    return r;
  }

  // As above, then values that would index outside the tables are repaired.
  template <SavedRecord T>
  static LoadResult<T> LoadData(const TableSizes& sizes) {
    LoadResult<T> r = LoadData<T>();
    if (r.found()) note_repairs(record_file<T>(), repair(r.record, sizes), r.repairs);
    return r;
  }

  // Deletes the seven save files; missing ones are skipped. The player id file stays.
  static void chongkai();

  // The player identifier: the id file's whole content, or a new eight-digit number written to it.
  static std::string ret_shiming_id(lv::Random& rng);

 private:
  static bool save_text(const std::string& name, const std::string& text);
  static void save_lazy(const std::string& name, std::string text, int every);
  static void delete_file(const std::string& name);
  static void stage(const std::string& name, std::optional<std::string> bytes);
  static bool commit_action();
  static void note_written(const std::string& name, bool ok, const std::string& err);
  static void tell_written(lv::FileStore& fs);  // what became of the saves handed over so far
  static std::optional<std::string> load_text(const std::string& name, LoadStatus& status, std::string& message);
  // Moves a damaged file aside, logs why (and how many more reasons there were), and returns
  // the player's notice.
  static std::string set_aside(const std::string& name, const std::vector<std::string>& why, size_t more = 0);
  // Logs repairs one line per kind (a hostile file may hold a million of one kind) and adds
  // them to `out`.
  static void note_repairs(const std::string& name, const std::vector<std::string>& found,
                           std::vector<std::string>& out, size_t more = 0);
};
