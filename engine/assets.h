#pragma once
// Where the game's assets (scene files and pictures) are found at run time, so the built game
// can be moved or installed: nothing of the machine it was built on is compiled in except the
// install prefix, tried last.

#include <string>
#include <vector>

namespace lv {

// The folders tried, in order: `override_dir` alone when given; otherwise assets/ next to the
// executable (a build tree links it there), then the installed data folder found from the
// executable's own place (<prefix>/bin/../share/lumivar/assets), then the data folder of the
// prefix the game was configured for.
std::vector<std::string> asset_candidates(const std::string& override_dir);

// `override_dir` when given, else the first candidate holding scene/main.json, or empty.
std::string find_assets(const std::string& override_dir);

}  // namespace lv
