// Frames of the game's own screens drawn by the software renderer on the 1080 x 1920 off-screen
// canvas: the map screen, and a six-against-six battle in play. Each frame follows one fixed
// tick, as when playing. The reference in the same run is one opaque fill of the whole canvas
// on a renderer of the same kind; the ratio counters divide by it and by a quarter of a 60 Hz
// frame. Set LUMIVAR_BENCH_SHOTS to a folder to keep a picture of each screen as benchmarked.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_game.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60 / 4;

// One opaque fill of the whole canvas: the floor any frame stands on.
double opaque_fill_ms() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, lv::kCanvasW, lv::kCanvasH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  const SDL_Rect all{0, 0, lv::kCanvasW, lv::kCanvasH};
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    constexpr int kFills = 50;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFills; ++i) {
      SDL_SetRenderDrawColor(r, static_cast<Uint8>(i), 40, 50, 255);
      SDL_RenderFillRect(r, &all);
      SDL_RenderPresent(r);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kFills;
    best = std::min(best, ms);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  return best;
}

void ratios(benchmark::State& state, double frame_ms) {
  static const double fill = opaque_fill_ms();
  state.counters["frame_ms"] = frame_ms;
  state.counters["fill_ms"] = fill;
  state.counters["x_fill"] = frame_ms / fill;
  state.counters["x_budget"] = frame_ms / kBudgetMs;
}

void OpaqueFullCanvasFill(benchmark::State& state) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, lv::kCanvasW, lv::kCanvasH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  const SDL_Rect all{0, 0, lv::kCanvasW, lv::kCanvasH};
  int i = 0;
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(++i), 40, 50, 255);
    SDL_RenderFillRect(r, &all);
    SDL_RenderPresent(r);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
}
BENCHMARK(OpaqueFullCanvasFill)->Unit(benchmark::kMillisecond);

// Runs `step` (one tick and one frame) in the timed loop; the first frame is drawn beforehand,
// so its pictures are ready, as in play after the first second.
template <class Step>
void frames(benchmark::State& state, Game& g, Step step) {
  g.draw();
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  ratios(state, total / static_cast<double>(std::max<int64_t>(1, n)));
}

// `whole`: every frame repaints the whole canvas, as the first frame does and as frames did
// before only changed regions were repainted.
void MapScreenFrame(benchmark::State& state, bool whole) {
  Game g;
  g.keep_shot("map");
  frames(state, g, [&] {
    g.host->tick();
    if (whole) g.host->redraw_all();
    g.draw();
  });
}
BENCHMARK_CAPTURE(MapScreenFrame, changed, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapScreenFrame, whole, true)->Unit(benchmark::kMillisecond);

void BattleFrameSixAgainstSix(benchmark::State& state, bool whole) {
  Game g;
  g.start_battle();
  g.host->advance(0);
  for (int i = 0; i < 120; ++i) g.host->tick();  // into the fight: bars, badges and floating numbers up
  g.keep_shot("battle");
  frames(state, g, [&] {
    if (!globe::bating) g.start_battle();  // a battle that ended starts again, on the same screen
    g.host->tick();
    if (whole) g.host->redraw_all();
    g.draw();
  });
}
BENCHMARK_CAPTURE(BattleFrameSixAgainstSix, changed, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BattleFrameSixAgainstSix, whole, true)->Unit(benchmark::kMillisecond);

// The battle in a 540 x 960 window (under Xvfb, say, with SDL_RENDER_DRIVER=software): one tick
// and one presented frame, as the play loop makes them. Presents wait for the display's refresh
// (SDL's software renderer paces them at 60 Hz too), so `fps` is the rate the battle plays at
// and the CPU time column is the work a frame costs.
void BattleFrameInAWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under Xvfb to time the window");
    return;
  }
  Game g(true);
  std::string err;
  if (!g.host->open_window(err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  g.start_battle();
  for (int i = 0; i < 120; ++i) {
    g.host->tick();
    g.host->frame();
  }
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!globe::bating) g.start_battle();
    g.host->tick();
    g.host->frame();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  const double ms = total / static_cast<double>(std::max<int64_t>(1, n));
  state.counters["frame_ms"] = ms;
  state.counters["fps"] = 1000.0 / ms;
}
BENCHMARK(BattleFrameInAWindow)->Unit(benchmark::kMillisecond);

}  // namespace
