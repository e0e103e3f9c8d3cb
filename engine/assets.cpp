/*
 * Locates the asset folder by building an ordered list of candidates and taking the first that
 * holds the main scene, unless an override settles the matter unchecked.
 */
#include "engine/assets.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace lv {

namespace {

namespace fs = std::filesystem;

std::string executable_dir() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string dir = base;
  // SDL hands over ownership of the string, so it is freed once copied.
  SDL_free(base);
  return dir;
}

}  // namespace

std::vector<std::string> asset_candidates(const std::string& override_dir) {
  if (!override_dir.empty()) return {override_dir};
  std::vector<std::string> out;
  if (const std::string exe = executable_dir(); !exe.empty()) {
    const fs::path bin(exe);
    // Normalising works on the text alone and does not need the folder to exist.
    out.push_back((bin / "assets").lexically_normal().string());
    out.push_back((bin / LUMIVAR_DATA_FROM_BIN / "assets").lexically_normal().string());
  }
  out.push_back((fs::path(LUMIVAR_INSTALL_DATA) / "assets").lexically_normal().string());
  return out;
}

std::string find_assets(const std::string& override_dir) {
  if (!override_dir.empty()) return override_dir;  // taken as given; a missing scene is named when loaded
  for (const std::string& dir : asset_candidates(override_dir)) {
    std::error_code ec;
    // With the error code overload, a folder that can't be examined counts as a miss instead of
    // throwing.
    if (fs::is_regular_file(fs::path(dir) / "scene" / "main.json", ec)) return dir;
  }
  return "";
}

}  // namespace lv
