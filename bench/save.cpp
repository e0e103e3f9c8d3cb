// Saving through the game's own path, against the floor of any atomic save: a raw write, fsync
// and rename of the same bytes, timed in turn with it in the same loop so that a busy disk
// weighs on both alike. Two files: "save.json" as a new game writes it (about 75 KB) and
// "juese.json" holding 500 heroines. `game_ms` is what the game thread waits for; `disk_ms`
// is the whole save until its bytes are on the disk.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_game.h"
#include "core/beifen.h"
#include "core/json_save_load_module.h"
#include "engine/json_io.h"

namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// write, fsync, rename: nothing an atomic replace can leave out.
void raw_write(const fs::path& dir, const std::string& bytes) {
  const std::string tmp = (dir / "raw.tmp").string(), to = (dir / "raw.json").string();
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + tmp);
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  ::fsync(fd);
  ::close(fd);
  if (n != static_cast<ssize_t>(bytes.size()) || ::rename(tmp.c_str(), to.c_str()) != 0)
    throw std::runtime_error("cannot write " + to);
}

// `change(i)` makes the record differ from the last one written, as every real save does.
// `disk_p99_ms` bounds the play a kill can lose: a save is on the disk that long after it was made.
template <class Record, class Change>
void paired(benchmark::State& state, Game& g, Record& record, Change change) {
  double game = 0, raw = 0;
  std::vector<double> disk;
  int64_t n = 0;
  for (auto _ : state) {
    change(n);
    auto t0 = Clock::now();
    JsonSaveLoadModule::SaveData(record);
    game += ms_since(t0);
    JsonSaveLoadModule::flush();
    disk.push_back(ms_since(t0));
    const std::string bytes = lv::json::write(record);
    t0 = Clock::now();
    raw_write(g.dir, bytes);
    raw += ms_since(t0);
    ++n;
  }
  const double k = static_cast<double>(std::max<int64_t>(1, n));
  double disk_sum = 0;
  for (double d : disk) disk_sum += d;
  std::sort(disk.begin(), disk.end());
  state.counters["bytes"] = static_cast<double>(lv::json::write(record).size());
  state.counters["game_ms"] = game / k;
  state.counters["disk_ms"] = disk_sum / k;
  state.counters["disk_p99_ms"] = disk.empty() ? 0 : disk[std::min(disk.size() - 1, disk.size() * 99 / 100)];
  state.counters["raw_ms"] = raw / k;
  state.counters["x_raw_game"] = game / raw;
  state.counters["x_raw_disk"] = disk_sum / raw;
}

void SaveJson(benchmark::State& state) {
  Game g;
  paired(state, g, g.z->data, [&](int64_t i) { g.z->data.ditu_in = static_cast<int32_t>(i % 2); });
}
BENCHMARK(SaveJson)->Unit(benchmark::kMillisecond)->UseRealTime();

void JueseJsonFiveHundred(benchmark::State& state) {
  Game g;
  auto& j = *g.z->juese_data;
  for (int i = 1; i < 500; ++i) j.juese_sz.push_back({.level = 100 + i, .xingxing = i % 10, .jid = i % 15, .id = i, .juexing = i % 3});
  j.max_id = 500;
  paired(state, g, j, [&](int64_t i) { j.juese_sz[0].level = 2 + static_cast<int32_t>(i % 2); });
}
BENCHMARK(JueseJsonFiveHundred)->Unit(benchmark::kMillisecond)->UseRealTime();

// The timed backup of a game with 500 heroines: `game_ms` is what the counted second that makes
// it costs the game thread (the records copied, the bundle handed to the writer), `disk_ms` the
// whole backup until it is on the disk, against `raw_ms`, the raw write of the same bundle.
void BackupFiveHundred(benchmark::State& state) {
  Game g;
  auto& j = *g.z->juese_data;
  for (int i = 1; i < 500; ++i) j.juese_sz.push_back({.level = 100 + i, .xingxing = i % 10, .jid = i % 15, .id = i, .juexing = i % 3});
  j.max_id = 500;
  g.z->beifen_baocun();  // the slots are known from here on, as after the first backup of a run
  double game = 0, disk = 0, raw = 0;
  int64_t n = 0;
  std::string why;
  for (auto _ : state) {
    g.z->beifen_zt.beifen_miao = beifen::kEveryCountedSeconds - 1;
    auto t0 = Clock::now();
    g.z->beifen_jishi();
    game += ms_since(t0);
    JsonSaveLoadModule::flush();
    disk += ms_since(t0);
    const std::string bytes = beifen::write_bundle(g.z->beifen_kuaizhao(), why).value_or("");
    t0 = Clock::now();
    raw_write(g.dir, bytes);
    raw += ms_since(t0);
    ++n;
  }
  const double k = static_cast<double>(std::max<int64_t>(1, n));
  state.counters["bytes"] = static_cast<double>(beifen::write_bundle(g.z->beifen_kuaizhao(), why).value_or("").size());
  state.counters["game_ms"] = game / k;
  state.counters["disk_ms"] = disk / k;
  state.counters["raw_ms"] = raw / k;
  state.counters["x_raw_game"] = game / raw;
}
BENCHMARK(BackupFiveHundred)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
