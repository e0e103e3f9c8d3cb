#pragma once
// Small helpers for the host-layer tests: a scratch folder, a host that keeps its files there,
// and a quick way to put controls on the canvas.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/host.h"

namespace lvtest {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("lumivar-engine-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name, const std::string& content) const {
    const auto p = path / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::unique_ptr<lv::Host> make_host(const TempDir& dir, lv::HostOptions opt = {}) {
  opt.headless = true;
  opt.seeded = true;
  opt.data_dir = dir / "data";
  if (opt.assets_dir.empty()) opt.assets_dir = dir / "assets";
  if (opt.cache_dir.empty()) opt.cache_dir = dir / "cache";
  return std::make_unique<lv::Host>(opt);
}

// A control of `kind` under `parent`, centred at (x, y) in the parent's units, w x h.
inline lv::Control* put(lv::Control& parent, lv::Kind kind, const std::string& name, float x, float y, float w,
                        float h) {
  auto c = std::make_unique<lv::Control>(kind, name);
  c->pos = {x, y, 0};
  c->w = w;
  c->h = h;
  return parent.add_child(std::move(c));
}

inline std::string demo_scene() { return std::string(LUMIVAR_SOURCE_DIR) + "/assets/scene/demo.json"; }

// Counts ticks of a behaviour; the scene tests register it under the game's notice name.
struct CountingBehaviour : lv::Behaviour {
  lv::Control* target = nullptr;
  int ticks = 0, frames = 0, starts = 0;
  const char* type_name() const override { return "counting"; }
  void start() override { ++starts; }
  void fixed_tick() override { ++ticks; }
  void frame() override { ++frames; }
  std::unique_ptr<lv::Behaviour> clone() const override { return std::make_unique<CountingBehaviour>(*this); }
  void remap(const std::function<lv::Control*(lv::Control*)>& m) override { target = m(target); }
};

inline void register_counting(lv::BehaviourRegistry& r, const std::string& name, const std::string& param) {
  r.add(name, [param](lv::Control& owner, const nlohmann::json& params,
                      const std::function<lv::Control*(const std::string&)>& find,
                      std::string& err) -> std::unique_ptr<lv::Behaviour> {
    auto b = std::make_unique<CountingBehaviour>();
    b->target = &owner;
    if (params.contains(param)) {
      b->target = params[param].is_string() ? find(params[param].get<std::string>()) : nullptr;
      if (!b->target) {
        err = "\"" + param + "\" names no control";
        return nullptr;
      }
    }
    return b;
  });
}

// The off-screen canvas as drawn now, then the same frame repainted whole: where the two
// differ, a repaint of only the changed regions went wrong. Empty when they agree, else the
// count and the first wrong pixel.
inline std::string differs_from_whole_repaint(lv::Host& host) {
  std::vector<uint32_t> partial, whole;
  std::string err;
  if (!host.snapshot(partial, err)) return err;
  host.redraw_all();
  if (!host.snapshot(whole, err)) return err;
  size_t wrong = 0, first = 0;
  for (size_t i = 0; i < whole.size(); ++i)
    if (partial[i] != whole[i] && wrong++ == 0) first = i;
  if (wrong == 0) return {};
  return std::to_string(wrong) + " wrong pixels, the first at (" + std::to_string(first % lv::kCanvasW) + ", " +
         std::to_string(first / lv::kCanvasW) + ")";
}

// A kept file damaged in place: the name of the harm, and the harm.
using Damage = std::pair<const char*, std::function<void(const std::filesystem::path&)>>;

// Bytes `bytes` written over a file at `at` (negative: from its end).
inline std::function<void(const std::filesystem::path&)> overwrite(std::streamoff at, std::string bytes) {
  return [at, bytes](const std::filesystem::path& f) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(at >= 0 ? at : static_cast<std::streamoff>(std::filesystem::file_size(f)) + at);
    io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
}

// What any kept file may suffer; each reader adds the harms its own format invites.
inline std::vector<Damage> common_damage() {
  namespace fs = std::filesystem;
  return {
      {"emptied", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }},
      {"grown", [](const fs::path& f) { std::ofstream(f, std::ios::app) << "tail"; }},
      {"a folder", [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       }},
  };
}

}  // namespace lvtest
