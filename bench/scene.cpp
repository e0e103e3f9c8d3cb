// The start-up work before the first drawn frame, apart from pictures: the real scene loaded
// into a fresh scene (the files read, checked and built into controls, behaviours made), and
// the whole game started on a played game's saves (host, scene, catalogues, saves read, the
// first screen set up). Tearing down is left out of both; it is not start-up.

#include <benchmark/benchmark.h>

#include "bench_game.h"

namespace {

void SceneLoad(benchmark::State& state) {
  Game g;
  const std::string path = g.host->assets_dir() + "/scene/main.json";
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<lv::Scene>();
    state.ResumeTiming();
    std::string err;
    if (!scene->load(path, g.host->behaviours(), err)) {
      state.SkipWithError(err.c_str());
      break;
    }
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(SceneLoad)->Unit(benchmark::kMillisecond);

// Host, behaviours, scene and controller started on the saves a played game left behind.
void GameStart(benchmark::State& state) {
  Game played;
  played.host->tick();
  const std::string dir = played.dir.string();
  played.z.reset();
  played.host.reset();  // drains the writer: every save is on the disk
  for (auto _ : state) {
    lv::HostOptions opt;
    opt.headless = true;
    opt.seeded = true;
    opt.seed = 5;
    opt.data_dir = dir;
    auto host = std::make_unique<lv::Host>(opt);
    game::register_behaviours(host->behaviours());
    std::string err;
    if (!host->load_scene(err)) {
      state.SkipWithError(err.c_str());
      break;
    }
    auto z = game::start(*host);
    state.PauseTiming();
    z.reset();
    host.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(GameStart)->Unit(benchmark::kMillisecond);

}  // namespace
