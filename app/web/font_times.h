#pragma once
// A browser places every file anew at each load, so a file's time says nothing about it. A font's
// size and time are what tell the kept texts and the kept first frame which font drew them, so
// each font gets a time made from its bytes: what one start kept is found by the next, and what
// the build prepared (app/web/prepare_main.cpp) by a first visit.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/render_picture_store.h"

namespace lv::web {

inline void time_from_bytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, n);
    std::fclose(f);
  }
  if (bytes.empty()) return;
  const auto when = static_cast<time_t>(picture_key(bytes, 0, 0) % 1000000000u);
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Every font the page placed under /fonts.
inline void time_fonts() {
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator("/fonts", ec)) time_from_bytes(f.path().string());
}

// Where the host keeps its pictures in a browser: app/web/pre.js loads it from the page's storage.
inline constexpr const char* kCacheDir = "/cache";

}  // namespace lv::web
