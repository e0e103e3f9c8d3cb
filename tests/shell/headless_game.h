#pragma once
// The game's own executable run headless on scripts, in a scratch data folder that runs share.
// The game is LUMIVAR_BIN, or the one this build made. Set LUMIVAR_KEEP_SHOTS to a folder to
// keep the screenshots taken along the way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

struct HeadlessGame {
  std::filesystem::path dir;
  std::filesystem::path shots;
  std::string bin;
  int seed;
  std::string args;  // more command-line arguments for every run

  HeadlessGame(const std::string& name, int seed_) : seed(seed_) {
    namespace fs = std::filesystem;
    std::random_device rd;
    dir = fs::temp_directory_path() / ("lumivar-" + name + "-" + std::to_string(rd()) + std::to_string(rd()));
    const char* keep = std::getenv("LUMIVAR_KEEP_SHOTS");
    shots = keep && *keep ? fs::path(keep) : dir / "shots";
    fs::create_directories(dir / "data");
    fs::create_directories(shots);
    const char* b = std::getenv("LUMIVAR_BIN");
    bin = b && *b ? b : LUMIVAR_GAME_BIN;
  }
  ~HeadlessGame() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string shot(const std::string& name) const { return (shots / (name + ".png")).string(); }
  std::string dump(const std::string& name) const { return (dir / (name + ".json")).string(); }

  // Runs the game on a script; true when it ran every line. The game's output goes to a log.
  bool play(const std::string& name, const std::string& script) const {
    const auto file = dir / (name + ".script");
    std::ofstream(file) << script;
    const auto log = dir / (name + ".log");
    const std::string cmd = "\"" + bin + "\" --headless --seed " + std::to_string(seed) + " --data-dir \"" +
                            (dir / "data").string() + "\" --script \"" + file.string() + "\" " + args + " > \"" +
                            log.string() + "\" 2>&1";
    const int rc = std::system(cmd.c_str());
    if (rc != 0) {
      std::ifstream in(log);
      std::stringstream ss;
      ss << in.rdbuf();
      ADD_FAILURE() << name << " ended with " << rc << ":\n" << ss.str();
    }
    return rc == 0;
  }

  static nlohmann::json read(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
  }
  nlohmann::json save(const std::string& file) const { return read((dir / "data" / file).string()); }
  void write(const std::string& file, const std::string& text) const {
    std::ofstream(dir / "data" / file, std::ios::binary) << text;
  }
};
