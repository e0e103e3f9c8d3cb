#pragma once
// The whole game started headless in a scratch data folder, a starter chosen, for benchmarks.

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "engine/host.h"
#include "shell/game_entry.h"
#include "shell/zhuye.h"

namespace fs = std::filesystem;

// A scratch folder, removed with what it holds when it goes.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("lumivar-bench-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

// The whole game, headless (or in a window), in a scratch data folder.
struct Game {
  fs::path dir;
  bool own_dir = true;
  std::unique_ptr<lv::Host> host;
  std::shared_ptr<zhuye> z;

  explicit Game(bool window = false) {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("lumivar-bench-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    begin(window, {});
    z->xuanze_juese(0);
    host->tick();
  }
  // The game started on the saves in `data` (kept when it goes), its pictures kept in `cache`,
  // every frame drawn headless as a window's would be.
  Game(const fs::path& data, const fs::path& cache) : dir(data), own_dir(false) {
    lv::HostOptions opt;
    opt.draw_frames = true;
    opt.unpaced = true;
    opt.cache_dir = cache.string();
    begin(false, opt);
  }

  void begin(bool window, lv::HostOptions opt) {
    // The hand-offs in globe and the current battle outlive a game: each run starts with them cleared.
    globe::time_js = -1;
    globe::jiesuan = -1;
    globe::ad_int = -1;
    dangqian_zhandou().bating = false;
    opt.headless = !window;
    opt.seeded = true;
    opt.seed = 5;
    opt.data_dir = dir.string();
    host = std::make_unique<lv::Host>(opt);
    game::register_behaviours(host->behaviours());
    std::string err;
    if (!host->load_scene(err)) throw std::runtime_error(err);
    z = game::start(*host);
  }
  ~Game() {
    z.reset();
    host.reset();
    std::error_code ec;
    if (own_dir) fs::remove_all(dir, ec);
  }

  void draw() {
    std::string err;
    if (!host->draw_shot(err)) throw std::runtime_error(err);
  }
  void keep_shot(const std::string& name) {
    const char* dir = std::getenv("LUMIVAR_BENCH_SHOTS");
    if (!dir || !*dir) return;
    std::string err;
    host->save_png((fs::path(dir) / (name + ".png")).string(), err);
  }

  // Six heroines of the last map's lineup at its level, against the last map's six.
  void start_battle() {
    constexpr int kMap = 30;
    auto& j = *z->juese_data;
    const int32_t level = (kMap + 1) * (kMap + 1);
    j.juese_sz.clear();
    for (int i = 0; i < 6; ++i) {
      j.juese_sz.push_back({.level = level, .xingxing = 5, .jid = globe::bat_jid_sz[kMap][i], .id = i, .juexing = 0});
      j.shangzheng[i] = i;
    }
    j.max_id = 6;
    if (static_cast<int>(z->data.ditu_sz.size()) > kMap) z->data.ditu_in = kMap;
    dangqian_zhandou().bat_style = "ditu";
    z->jinruzhandou();
    if (!dangqian_zhandou().bating) throw std::runtime_error("the battle did not start");
  }
};

