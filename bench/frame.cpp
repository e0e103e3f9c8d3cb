// Frames of the game's own screens drawn by the software renderer on the 1080 x 1920 off-screen
// canvas: the map screen, and a six-against-six battle in play. Each frame follows one fixed
// tick, as when playing. The reference in the same run is one opaque fill of the whole canvas
// on a renderer of the same kind (`fill`); the ratio counters divide by it and by a quarter of a
// 60 Hz frame. Set LUMIVAR_BENCH_SHOTS to a folder to keep a picture of each screen as benchmarked.
//
// The played frames (`play_*`, `first_open_max`): a fixed, seeded stretch of play on a rich
// save the game wrote itself, run through the script runner with every frame drawn, each timed
// from the end of the frame before (the taps and ticks between are part of it). Each reports its
// frame time as its time, so --benchmark_format=json gives each as a ratio of `fill`.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "battle/zhandou.h"
#include "bench_game.h"
#include "engine/log.h"
#include "engine/script_runner.h"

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
BENCHMARK(OpaqueFullCanvasFill)->Name("fill")->Unit(benchmark::kMillisecond);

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
    if (!dangqian_zhandou().bating) g.start_battle();  // a battle that ended starts again, on the same screen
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
    if (!dangqian_zhandou().bating) g.start_battle();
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

// ---- Played frames ---------------------------------------------------------------------

using Cmd = lv::ScriptCommand;

Cmd ticks(int64_t n) {
  Cmd c;
  c.op = Cmd::Op::Tick;
  c.ticks = n;
  return c;
}
Cmd click(slot::Button b) {
  Cmd c;
  c.op = Cmd::Op::Click;
  c.target.array = lv::SlotArray::Button;
  c.target.index = b.n;
  return c;
}
Cmd click(const std::string& list, int64_t i) {
  Cmd c;
  c.op = Cmd::Op::Click;
  c.target.is_list = true;
  c.target.list = list;
  c.target.index = i;
  return c;
}
Cmd wheel(float notches) {
  Cmd c;
  c.op = Cmd::Op::Wheel;
  c.x = 540;
  c.y = 1200;
  c.notches = notches;
  return c;
}
Cmd drag(double y1, double y2) {
  Cmd c;
  c.op = Cmd::Op::Drag;
  c.x = c.x2 = 540;
  c.y = y1;
  c.y2 = y2;
  c.seconds = 0.3;
  return c;
}

Cmd back() {
  Cmd c;
  c.op = Cmd::Op::Back;
  return c;
}

// One step of the play: a command; `opens` names the screen it opens, whose next frame is a
// first opening the first time it is opened in the process.
struct Step {
  Cmd cmd;
  std::string opens;
};

constexpr int kHeroines = 500;
constexpr int kEmblems = 30;
constexpr int kMap = 30;  // the last map: six against six

// A game well on its way, written by the game itself: 500 heroines (the lineup strong enough
// for the last map's six), 30 emblems, every item, a farm, raised inscriptions, the last map.
void write_rich_save(const fs::path& data, const fs::path& cache) {
  Game g(data, cache);
  zhuye& z = *g.z;
  z.xuanze_juese(0);
  g.host->tick();
  ::juese_data j;
  constexpr int32_t kTopStar = 12;
  const int32_t strong = globe::shengxing_int.back();  // the top star's level cap
  for (int32_t i = 0; i < kHeroines; ++i) {
    const bool lineup = i < 6;
    j.juese_sz.push_back({.level = lineup ? strong : 1 + i % 90, .xingxing = lineup ? kTopStar : 4 + i % 6,
                          .jid = lineup ? globe::bat_jid_sz[kMap][i] : i % 15, .id = i, .juexing = 0});
  }
  j.shangzheng = {0, 1, 2, 3, 4, 5};
  j.max_id = kHeroines;
  j.max_level = strong;
  z.juese_data = std::move(j);
  z.data.ditu_in = std::min<int32_t>(kMap, static_cast<int32_t>(z.data.ditu_sz.size()) - 1);
  z.wp_data.wupin_sz.clear();
  for (size_t w = 0; w < globe::wupin_gouzao_sz.size(); ++w)
    z.wp_data.wupin_sz.push_back({.wid = static_cast<int32_t>(w), .count = 9999});
  z.zhuangbei_data.zb_sz.clear();
  for (int32_t e = 0; e < kEmblems; ++e)
    z.zhuangbei_data.zb_sz.push_back({.style = e % 10, .pinzhi = e % 5, .shiyong = -1, .jinneng = {e % 7}});
  for (int32_t k = 0; k < 8; ++k) z.nongtian_sz.nongtian_sz.push_back({.level = 1 + k, .style = k % 2});
  z.nongtian_sz.mingwen = {3, 2, 1, 0, 5};
  z.shangdian_data.shuijing = 200000;
  z.tima_data.time = 5000;
  z.baocun_quanbu();
}

// The first node of the current map of `kind` (0 resource, 1 battle), or -1.
int node_of(const zhuye& z, int kind) {
  const auto& nodes = z.data.ditu_sz[z.data.ditu_in].ditu_xj;
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].battle == kind && nodes[i].geshu > 0) return static_cast<int>(i);
  return -1;
}

struct Part {
  std::string name;
  std::vector<double> ms;
};
struct Played {
  std::vector<Part> parts;
  std::vector<double> all;
  double first_open_max = 0;
  std::string first_open_worst;
  std::vector<std::pair<std::string, double>> first_opens;  // each screen's first opening, in play order
  double cache_mb = 0;  // what the picture cache holds after the stretch, which shows every screen
};

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto k = static_cast<size_t>(std::min<double>(static_cast<double>(v.size()) - 1, q * static_cast<double>(v.size())));
  return v[k];
}

// Peak resident memory of the process so far, in MiB.
double peak_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024;
}

// Resident memory now, in MiB.
double resident_mib() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Plays the stretch once in a fresh game on the rich save; what the frames cost.

Played play_once(const fs::path& data, const fs::path& cache, int rounds = 1, double* peak_at_start = nullptr) {
  Game g(data, cache);
  lv::Host& host = *g.host;
  zhuye& z = *g.z;
  Played out;
  Part* part = nullptr;
  std::string opening;  // the screen the next frame opens for the first time
  std::set<std::string> opened;
  auto mark = std::chrono::steady_clock::now();
  bool first = true;
  const bool trace = std::getenv("LUMIVAR_BENCH_MEMORY") && *std::getenv("LUMIVAR_BENCH_MEMORY") == '1';
  double peak_seen = 0;
  size_t frame_no = 0;
  auto held = [&] {
    const lv::Host::Held h = host.canvas_held();
    char b[160];
    std::snprintf(b, sizeof b, "pictures %5.1f texts %5.1f rounded %5.1f fonts %zu; decoded %d rasterised %d", h.pictures / 1048576.0,
                  h.texts / 1048576.0, h.rounded / 1048576.0, h.fonts, host.pictures_decoded(), host.pictures_rasterised());
    return std::string(b);
  };
  host.on_frame([&](bool) {
    ++frame_no;
    if (trace && peak_mib() > peak_seen + 0.5) {
      std::fprintf(stderr, "  peak %6.1f (+%4.1f) frame %zu %s [%s] resident %6.1f %s\n", peak_mib(), peak_mib() - peak_seen, frame_no,
                   part ? part->name.c_str() : "-", opening.c_str(), resident_mib(), held().c_str());
      peak_seen = peak_mib();
    }
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
    if (first) {  // the start's first frame is the start's, timed by bench_scene and bench_start
      first = false;
      return;
    }
    if (part) part->ms.push_back(ms);
    out.all.push_back(ms);
    if (!opening.empty()) {
      if (ms > out.first_open_max) out.first_open_max = ms, out.first_open_worst = opening;
      out.first_opens.emplace_back(opening, ms);
      opening.clear();
    }
  });
  auto run = [&](const Step& s) {
    std::string err;
    if (!s.opens.empty() && opened.insert(s.opens).second) opening = s.opens;
    if (!lv::run_command(host, s.cmd, err)) throw std::runtime_error("play: " + err);
    if (!opening.empty() && s.cmd.op != Cmd::Op::Tick) {
      std::string e;
      const std::string screen = opening;
      if (!lv::run_command(host, ticks(1), e)) throw std::runtime_error(e);
      g.keep_shot(screen);  // (LUMIVAR_BENCH_SHOTS) outside the frames' time
      mark = std::chrono::steady_clock::now();
    }
  };
  auto begin = [&](const std::string& name) {
    if (trace) std::fprintf(stderr, "memory: %-36s resident %6.1f MiB, peak %6.1f MiB\n", name.c_str(), resident_mib(), peak_mib());
    if (trace) std::fprintf(stderr, "  held %s\n", held().c_str());
    out.parts.push_back({name, {}});
    part = &out.parts.back();
  };
  host.frame();  // the first frame
  if (peak_at_start) *peak_at_start = peak_mib();
  mark = std::chrono::steady_clock::now();
  for (int round = 0; round < rounds; ++round) {

  begin("map, battle 6v6, result, map");
  run({ticks(50), ""});
  if (const int node = node_of(z, 1); node >= 0) {  // later rounds of an hour may have won them all
    run({click("list_button_ditu", node), "lineup"});
    run({ticks(20), ""});
    run({click(slot::but::fight), "battle"});
    for (int t = 0; t < 6000 && dangqian_zhandou().bating; ++t) {
      run({ticks(1), ""});
      if (!dangqian_zhandou().bating) opening = opened.insert("result").second ? "result" : "";
    }
    run({ticks(100), ""});
    run({click(slot::but::result_panel), ""});
    run({ticks(50), ""});
  }

  begin("every tab and page, twice");
  for (int round = 0; round < 2; ++round) {
    const std::vector<Step> tour = {
        {click(slot::but::tab_heroes), "heroes"},       {ticks(25), ""},
        {click(slot::but::hero_tab_gallery), "gallery"}, {ticks(25), ""},
        {click(slot::but::hero_tab_owned), ""},         {ticks(25), ""},
        {click("list_button_juese", 0), "hero detail"}, {ticks(25), ""},
        {click(slot::but::detail_page_star_up), "star up"}, {ticks(25), ""},
        {click(slot::but::detail_page_awakening), "awakening"}, {ticks(25), ""},
        {click(slot::but::detail_page_attributes), ""}, {ticks(25), ""},
        {click(slot::but::hero_detail_close), ""},      {ticks(25), ""},
        {click(slot::but::tab_bag), "bag"},             {ticks(25), ""},
        {click(slot::but::bag_mode_emblems), "emblems"}, {ticks(25), ""},
        {click(slot::but::bag_mode_items), ""},         {ticks(25), ""},
        {click(slot::but::tab_summon), "summon"},       {ticks(25), ""},
        {click(slot::but::tab_town), "town"},           {ticks(25), ""},
        {click(slot::but::town_menu_farm), "farm"},     {ticks(25), ""},
        {click(slot::but::tab_town), ""},               {ticks(25), ""},
        {click(slot::but::town_menu_achievements), "achievements"}, {ticks(25), ""},
        {click(slot::but::tab_town), ""},               {ticks(25), ""},
        {click(slot::but::town_menu_inscriptions), "inscriptions"}, {ticks(25), ""},
        {click(slot::but::tab_town), ""},               {ticks(25), ""},
        {click(slot::but::town_menu_altar), "altar"},   {ticks(25), ""},
        {click(slot::but::tab_map), "map"},             {ticks(25), ""},
        {click(slot::but::shop_open), "shop"},          {ticks(25), ""},
        {back(), ""},                                   {ticks(25), ""},
    };
    for (const Step& s : tour) run(s);
  }

  begin("hero list of 500, wheel and drag");
  run({click(slot::but::tab_heroes), ""});
  run({ticks(10), ""});
  for (int k = 0; k < 60; ++k) run({wheel(1), ""}), run({ticks(1), ""});
  for (int k = 0; k < 60; ++k) run({wheel(-1), ""}), run({ticks(1), ""});
  for (int k = 0; k < 3; ++k) run({drag(1500, 700), ""}), run({ticks(60), ""});
  for (int k = 0; k < 3; ++k) run({drag(700, 1500), ""}), run({ticks(60), ""});

  begin("bag with 30 emblems");
  run({click(slot::but::tab_bag), ""});
  run({ticks(10), ""});
  run({click(slot::but::bag_mode_emblems), ""});
  run({ticks(10), ""});
  for (int k = 0; k < 20; ++k) run({wheel(1), ""}), run({ticks(1), ""});
  run({drag(700, 1500), ""});
  run({ticks(60), ""});

  begin("a notice over the map");
  run({click(slot::but::tab_map), ""});
  run({ticks(10), ""});
  if (const int n = node_of(z, 0); n >= 0) run({click("list_button_ditu", n), ""});
  run({ticks(200), ""});
  }
  if (trace) std::fprintf(stderr, "memory: %-36s resident %6.1f MiB, peak %6.1f MiB\n", "end", resident_mib(), peak_mib());
  host.on_frame(nullptr);
  return out;
}

// The stretch is played twice in fresh games on the same folders: the first fills the picture
// cache (as the player's earlier starts would have), the second is the one timed.
const Played& played() {
  static const Played p = [] {
    ScratchDir scratch;
    const fs::path data = scratch.path / "data", cache = scratch.path / "cache";
    fs::create_directories(data);
    write_rich_save(data, cache);
    play_once(data, cache);
    Played timed = play_once(data, cache);
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(cache, ec))
      if (e.is_regular_file(ec)) timed.cache_mb += static_cast<double>(e.file_size(ec)) / (1 << 20);
    const double fill = opaque_fill_ms();
    std::fprintf(stderr, "%-36s %7s %8s %8s %8s   (fills of %.3f ms)\n", "part", "frames", "p50", "p99", "max", fill);
    for (const Part& part : timed.parts)
      std::fprintf(stderr, "%-36s %7zu %8.2f %8.2f %8.2f\n", part.name.c_str(), part.ms.size(), quantile(part.ms, 0.5) / fill,
                   quantile(part.ms, 0.99) / fill, quantile(part.ms, 1.0) / fill);
    std::fprintf(stderr, "first openings (fills):");
    for (const auto& [screen, ms] : timed.first_opens) std::fprintf(stderr, " %s %.1f;", screen.c_str(), ms / fill);
    std::fprintf(stderr, "\n");
    std::fprintf(stderr, "worst first opening: %s, %.2f fills; picture cache %.2f MB\n", timed.first_open_worst.c_str(),
                 timed.first_open_max / fill, timed.cache_mb);
    return timed;
  }();
  return p;
}

void report(benchmark::State& state, double ms) {
  for (auto _ : state) state.SetIterationTime(ms / 1000);
  ratios(state, ms);
  state.counters["frames"] = static_cast<double>(played().all.size());
  state.counters["cache_MB"] = played().cache_mb;
}

void PlayP50(benchmark::State& state) { report(state, quantile(played().all, 0.5)); }
void PlayP99(benchmark::State& state) { report(state, quantile(played().all, 0.99)); }
void PlayMax(benchmark::State& state) { report(state, quantile(played().all, 1.0)); }
void FirstOpenMax(benchmark::State& state) { report(state, played().first_open_max); }
BENCHMARK(PlayP50)->Name("play_p50")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlayP99)->Name("play_p99")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlayMax)->Name("play_max")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstOpenMax)->Name("first_open_max")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame in which nothing changed presents nothing: an idle minute on the map, every frame drawn
// as a window's would be; `presented` counts the frames that showed anything new (the clock's
// seconds and whatever moves on the map).
void IdleMinuteOnTheMap(benchmark::State& state) {
  ScratchDir scratch;
  const fs::path data = scratch.path / "data", cache = scratch.path / "cache";
  fs::create_directories(data);
  write_rich_save(data, cache);
  Game g(data, cache);
  g.host->frame();
  for (auto _ : state) {
    const uint64_t before = g.host->frames_presented();
    std::string err;
    lv::run_command(*g.host, ticks(60 * lv::kTicksPerSecond), err);
    state.counters["presented"] = static_cast<double>(g.host->frames_presented() - before);
    state.counters["frames"] = 60.0 * lv::kTicksPerSecond;
  }
}
BENCHMARK(IdleMinuteOnTheMap)->Name("idle_minute")->Iterations(1)->Unit(benchmark::kMillisecond);

// An hour of play (the stretch over and over, 180,000 ticks or more), with the peak memory after
// the first frame and after the hour. Long: run with LUMIVAR_BENCH_HOUR=1 (LUMIVAR_BENCH_ROUNDS
// plays fewer rounds of the stretch, for a quick look).
void HourOfPlay(benchmark::State& state) {
  ScratchDir scratch;
  const fs::path data = scratch.path / "data", cache = scratch.path / "cache";
  fs::create_directories(data);
  write_rich_save(data, cache);
  for (auto _ : state) {
    double start = 0;
    const char* rounds = std::getenv("LUMIVAR_BENCH_ROUNDS");
    const Played p = play_once(data, cache, rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 58, &start);
    state.counters["peak_start_MiB"] = start;
    state.counters["peak_hour_MiB"] = peak_mib();
    state.counters["x_start"] = peak_mib() / start;
    state.counters["frames"] = static_cast<double>(p.all.size());
  }
}
[[maybe_unused]] const bool hour_registered = [] {
  const char* on = std::getenv("LUMIVAR_BENCH_HOUR");
  if (on && *on == '1') benchmark::RegisterBenchmark("hour_of_play", HourOfPlay)->Iterations(1)->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
