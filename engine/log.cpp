/*
 * Stamps each line with the local time and writes it under one mutex to stderr and, while a file
 * is open, to that file. info, warn and error all end in emit, which locks the mutex itself, so
 * they must be called without it held.
 */
#include "engine/log.h"

#include "engine/format.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace lv::log {

namespace {

// Callbacks of outside services may log from another thread.
std::mutex mu;
FILE* file = nullptr;
std::atomic<int> warnings{0};
std::atomic<int> errors{0};
std::string latest_error;  // under mu
std::atomic<bool> info_quiet{false};

void emit(const char* level, const std::string& line) {
  const std::string stamp = local_time(std::time(nullptr), "%Y-%m-%d %H:%M:%S");
  std::lock_guard<std::mutex> lock(mu);
  // Of the levels passed in, only INFO starts with I. While quiet and with no file open, an info
  // line is dropped.
  if (!(info_quiet && level[0] == 'I')) std::fprintf(stderr, "%s %s %s\n", stamp.c_str(), level, line.c_str());
  if (file) {
    std::fprintf(file, "%s %s %s\n", stamp.c_str(), level, line.c_str());
    std::fflush(file);
  }
}

}  // namespace

void set_quiet(bool on) { info_quiet = on; }

void open_file(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "a");
  {
    std::lock_guard<std::mutex> lock(mu);
    if (file) std::fclose(file);
    file = f;
  }
  // Called after the lock's scope ends: warn locks mu again, and std::mutex is not recursive.
  if (!f) warn("cannot open the log file " + path);
}

void info(const std::string& line) { emit("INFO", line); }

void warn(const std::string& line) {
  ++warnings;
  emit("WARN", line);
}

void error(const std::string& line) {
  ++warnings;
  ++errors;
  {
    std::lock_guard<std::mutex> lock(mu);
    latest_error = line;
  }
  emit("ERROR", line);
}

int warning_count() { return warnings.load(); }
int error_count() { return errors.load(); }
std::string last_error() {
  std::lock_guard<std::mutex> lock(mu);
  return latest_error;
}

}  // namespace lv::log
