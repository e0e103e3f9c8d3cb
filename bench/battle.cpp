// A whole battle of six against six at the last map's level, played headless to its result.

#include <benchmark/benchmark.h>

#include "adventure/shuxing_jisuan.h"
#include "battle/battle.h"
#include "battle/kaizhan.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"

namespace {

void WholeBattleAtMapThirty(benchmark::State& state) {
  globe::chushihua_zhuangtai();
  globe::chushihua_juese();
  globe::chushihua_jineng();
  constexpr int kMap = 30;
  const int32_t level = (kMap + 1) * (kMap + 1);
  std::vector<shuxing_obj> players, enemys;
  for (int i = 0; i < 6; ++i) {
    // The player fields the map's own lineup at its level: an even fight that runs its length.
    const juese hero{.level = level, .xingxing = leveltoxingxing(level), .jid = globe::bat_jid_sz[kMap][i], .id = i + 1,
                     .juexing = 0};
    players.push_back(shuxing_jisuan(hero, 0, {}, {}));
    enemys.push_back(shuxing_jisuan(hero, 1, {}, {}));
  }

  lv::Random rng(12345);
  battle b(rng);
  int64_t ticks = 0, battles = 0, wins = 0;
  for (auto _ : state) {
    kaizhan(players, enemys);
    while (dangqian_zhandou().bating) {
      b.FixedUpdate();
      ++ticks;
    }
    ++battles;
    wins += globe::jiesuan == 1;
    benchmark::DoNotOptimize(dangqian_zhandou().list_players.data());
  }
  state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  state.counters["ticks_per_battle"] = static_cast<double>(ticks) / static_cast<double>(battles);
  state.counters["win_share"] = static_cast<double>(wins) / static_cast<double>(battles);
}
BENCHMARK(WholeBattleAtMapThirty)->Unit(benchmark::kMillisecond);

}  // namespace
