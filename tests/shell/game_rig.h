#pragma once
// The whole game started headless in a scratch data folder, on the game's own scene or another.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "engine/host.h"
#include "engine/recycling_list.h"
#include "shell/game_entry.h"
#include "shell/zhuye.h"

struct GameRig {
  std::filesystem::path dir;
  std::unique_ptr<lv::Host> host;
  std::shared_ptr<zhuye> z;
  // The platform services the game is given, made once the scene is loaded; none by default.
  std::function<game::Services(lv::Host&)> services;

  GameRig() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("lumivar-game-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir / "data");
  }
  ~GameRig() {
    z.reset();
    host.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Starts the game; `scene` empty means the game's own.
  void start(const std::string& scene = {}) {
    globe::time_js = -1;
    globe::jiesuan = -1;
    globe::ad_int = -1;
    dangqian_zhandou().bating = false;
    z.reset();
    host.reset();
    lv::HostOptions opt;
    opt.headless = true;
    opt.seeded = true;
    opt.seed = 7;
    opt.data_dir = (dir / "data").string();
    opt.cache_dir = (dir / "cache").string();
    opt.scene = scene;
    host = std::make_unique<lv::Host>(opt);
    game::register_behaviours(host->behaviours());
    std::string err;
    if (!host->load_scene(err)) throw std::runtime_error(err);
    z = game::start(*host, services ? services(*host) : game::Services{});
  }

  void ticks(int n) {
    for (int i = 0; i < n; ++i) host->tick();
  }

  // Saves are written on the store's writer thread: whatever looks at the files waits for them.
  std::filesystem::path path(const std::string& name) const {
    if (host) host->files().flush();
    return dir / "data" / name;
  }
  bool has(const std::string& name) const { return std::filesystem::exists(path(name)); }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  // A scene file of the test's own, written beside the data folder.
  std::string scene_file(const std::string& text) const {
    const auto p = dir / "scene.json";
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
};

// Entry i's card of the long list in `box`, scrolled into sight as a player would; null past its end.
inline lv::Control* list_entry(zhuye& z, slot::Container box, size_t i) {
  lv::RecyclingList* l = z.liebiao(box);
  return l ? l->entry(i) : nullptr;
}
