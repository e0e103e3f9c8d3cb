// Logic ticks of the whole game (the controller's tick, the battle's and the scene's behaviours),
// idle on the map and during a six-against-six battle, against 1 % of a 20 ms tick; and the hero
// tab opened with 6 and with 500 heroines, with the ticks after it, and scrolled: all should cost
// what the tab shows, not what the roster holds.

#include <benchmark/benchmark.h>

#include <chrono>

#include "battle/zhandou.h"
#include "bench_game.h"
#include "engine/scroll_view.h"

namespace {

constexpr double kReferenceUs = 200;  // 1 % of a tick's 20 ms

void ticks(benchmark::State& state, Game& g, bool battle) {
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    if (battle && !dangqian_zhandou().bating) g.start_battle();
    const auto t0 = std::chrono::steady_clock::now();
    g.host->tick();
    total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  const double us = total / static_cast<double>(std::max<int64_t>(1, n));
  state.counters["tick_us"] = us;
  state.counters["x_reference"] = us / kReferenceUs;
}

void TickIdle(benchmark::State& state) {
  Game g;
  ticks(state, g, false);
}
BENCHMARK(TickIdle);

void TickBattle(benchmark::State& state) {
  Game g;
  g.start_battle();
  ticks(state, g, true);
}
BENCHMARK(TickBattle);

void give_heroines(Game& g, int n) {
  auto& j = *g.z->juese_data;
  for (int i = static_cast<int>(j.juese_sz.size()); i < n; ++i)
    j.juese_sz.push_back({.level = 1 + i % 90, .xingxing = i % 6, .jid = i % 15, .id = j.max_id++, .juexing = 0});
}

// range(0) heroines; the map tab and the hero tab in turn, as the tab bar does.
void HeroTabOpen(benchmark::State& state) {
  Game g;
  give_heroines(g, static_cast<int>(state.range(0)));
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    g.z->candai_dis(2);
    const auto t0 = std::chrono::steady_clock::now();
    g.z->candai_dis(0);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  state.counters["open_ms"] = total / static_cast<double>(std::max<int64_t>(1, n));
}
BENCHMARK(HeroTabOpen)->Arg(6)->Arg(500)->Unit(benchmark::kMillisecond);

void TickAfterHeroTab(benchmark::State& state) {
  Game g;
  give_heroines(g, static_cast<int>(state.range(0)));
  g.z->candai_dis(0);
  ticks(state, g, false);
}
BENCHMARK(TickAfterHeroTab)->Arg(6)->Arg(500);

// range(0) heroines; the hero tab scrolled by one wheel notch (about two thirds of a row), down
// through the list and back: the cards that come into sight are bound, the others kept.
void HeroTabScroll(benchmark::State& state) {
  Game g;
  give_heroines(g, static_cast<int>(state.range(0)));
  g.z->candai_dis(0);
  lv::Control* view = lv::scroll_view_of(g.z->container(slot::box::hero_cards));
  if (!view) {
    state.SkipWithError("no scrolled hero list");
    return;
  }
  const float end = lv::scroll_limit(*view);
  float y = 0, step = lv::Host::kWheelNotch;
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    if (y + step > end || y + step < 0) step = -step;
    y += step;
    const auto t0 = std::chrono::steady_clock::now();
    lv::scroll_to(*view, y);
    total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  state.counters["scroll_us"] = total / static_cast<double>(std::max<int64_t>(1, n));
}
BENCHMARK(HeroTabScroll)->Arg(500);

}  // namespace
