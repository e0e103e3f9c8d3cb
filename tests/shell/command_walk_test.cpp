// A walk over every command: the game on its own scene, once on a fresh save and once on a rich
// one, tapped like a player (at the centre of each control) on every fixed command of the
// command table and every entry of every generated list, in a seeded random order. After each
// tap the game must still run, log no error, keep every save file readable, and keep its
// records sound: no negative count, no hero id twice, a lineup of owned heroes only.
// A command joins the walk by being a row of the command table; a list by being registered.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/record_files.h"
#include "core/record_schema.h"
#include "engine/json_io.h"
#include "engine/recycling_list.h"
#include "engine/log.h"
#include "shell/game_rig.h"

namespace {

constexpr int kPlayerTaps = 400;    // taps on what is shown, before one tap on every target
constexpr int kTicksPerTap = 3;     // what a player's next tap leaves between them
constexpr int kLongWaitEvery = 40;  // now and then the player waits for a battle to play out
constexpr int kLongWait = 400;

// Where a player taps a control: its centre, in the tap's top-left, y-down canvas units.
lv::Control* tap_on(lv::Host& host, const lv::Control& c) {
  const lv::Vec3 p = c.world_pos();
  return host.tap(p.x + lv::kCanvasW / 2.0f, lv::kCanvasH / 2.0f - p.y);
}

// One thing to tap: a fixed command (by its place in the table) or entry i of a named list.
struct Target {
  std::string list;  // empty: command `index` of the table
  size_t index;
  std::string name() const { return list.empty() ? "command " + std::to_string(index) : list + " " + std::to_string(index); }
};

// Every command row and every entry of every list the game has registered, as they stand now.
std::vector<Target> every_target(GameRig& g) {
  std::vector<Target> out;
  for (size_t i = 0; i < g.z->command_buttons().size(); ++i) out.push_back({"", i});
  for (const auto& [name, list] : g.host->scene().lists)
    for (size_t i = 0; i < list->size(); ++i) out.push_back({name, i});
  for (const auto& [name, list] : g.host->scene().recycling_lists)
    for (size_t i = 0; i < list->count(); ++i) out.push_back({name, i});
  return out;
}

// The control a target names now; `cmds` is the command table's buttons as they stand. An entry
// of a recycling list has a control only while in sight; `bring` scrolls it there first.
lv::Control* control_of(GameRig& g, const std::vector<lv::Control*>& cmds, const Target& t, bool bring = false) {
  if (t.list.empty()) return t.index < cmds.size() ? cmds[t.index] : nullptr;
  const auto& recycled = g.host->scene().recycling_lists;
  if (auto r = recycled.find(t.list); r != recycled.end())
    return bring ? r->second->entry(t.index) : r->second->bound(t.index);
  const auto& lists = g.host->scene().lists;
  auto it = lists.find(t.list);
  return it != lists.end() && t.index < it->second->size() ? (*it->second)[t.index] : nullptr;
}

// Each save file that exists reads back as its record; a file changed since the last look is
// read again, the others are known good.
template <class T>
void check_file(GameRig& g, std::map<std::string, std::string>& seen, std::vector<std::string>& faults) {
  const char* name = record_file<T>();
  std::string err;
  std::optional<std::string> text = g.host->files().read(name, &err);
  if (!text) {
    if (g.has(name)) faults.push_back(std::string(name) + " cannot be read: " + err);
    return;
  }
  if (seen[name] == *text) return;
  lv::json::Issues issues;
  if (!lv::json::read<T>(*text, issues, &err) || !issues.ok())
    faults.push_back(std::string(name) + " does not read back: " + (err.empty() ? issues.errors.front() : err));
  seen[name] = *text;
}

std::vector<std::string> faults_of(GameRig& g, std::map<std::string, std::string>& seen) {
  std::vector<std::string> f;
  check_file<MyData>(g, seen, f);
  check_file<wupin_data>(g, seen, f);
  check_file<nongtian_data>(g, seen, f);
  check_file<time_data>(g, seen, f);
  check_file<juese_data>(g, seen, f);
  check_file<zhuangbei_data>(g, seen, f);
  check_file<shangdian_data>(g, seen, f);

  const zhuye& z = *g.z;
  auto negative = [&](int64_t v, const std::string& what) {
    if (v < 0) f.push_back(what + " is " + std::to_string(v));
  };
  for (const wupin& w : z.wp_data.wupin_sz) negative(w.count, "the count of item " + std::to_string(w.wid));
  negative(z.shangdian_data.shuijing, "the crystal count");
  for (const shangpin& s : z.shangdian_data.sp_sz) negative(s.shuliang, "a shop offer's stock");
  for (const ditu& d : z.data.ditu_sz) {
    negative(d.shuaxin_cs, "the refill count of map " + std::to_string(d.id));
    for (const ditu_xj& x : d.ditu_xj) negative(x.geshu, "a node count on map " + std::to_string(d.id));
  }
  for (const nongtian& n : z.nongtian_sz.nongtian_sz) negative(n.level, "a farm plot level");
  for (int32_t m : z.nongtian_sz.mingwen) negative(m, "an inscription level");
  if (z.juese_data) {
    std::set<int32_t> ids;
    for (const juese& j : z.juese_data->juese_sz) {
      if (!ids.insert(j.id).second) f.push_back("hero id " + std::to_string(j.id) + " is held twice");
      negative(j.level, "the level of hero " + std::to_string(j.id));
    }
    for (int32_t p : z.juese_data->shangzheng)
      if (p != -1 && !ids.count(p)) f.push_back("the lineup names hero " + std::to_string(p) + ", who is not owned");
  }
  return f;
}

struct Walk {
  GameRig& g;
  std::mt19937 rng;
  std::map<std::string, std::string> seen{};
  int errors_before = lv::log::error_count();
  int taps = 0;
  std::set<std::string> clicked{};  // targets whose own button a tap reached
  bool failed = false;

  // One tap on t like a player's, a little time, and every check.
  void tap(const Target& t) {
    lv::Control* c = control_of(g, g.z->command_buttons(), t, true);
    if (!c || failed) return;
    const std::string where = t.name() + " (" + c->path() + ")";
    lv::Control* hit = tap_on(*g.host, *c);
    if (hit && hit == c) clicked.insert(t.name());
    g.ticks(++taps % kLongWaitEvery == 0 ? kLongWait : kTicksPerTap);
    if (g.host->quitting()) g.start();  // the player starts the game again
    const std::vector<std::string> f = faults_of(g, seen);
    EXPECT_TRUE(f.empty()) << "after tap " << taps << " on " << where << ": " << f.front();
    EXPECT_EQ(lv::log::error_count(), errors_before)
        << "after tap " << taps << " on " << where << " the game logged: " << lv::log::last_error();
    failed = !f.empty() || lv::log::error_count() != errors_before;
  }

  // A player: each tap goes to a target shown and tappable now, the least tapped first.
  void play(int n) {
    std::map<std::string, int> count;
    for (int i = 0; i < n && !failed; ++i) {
      std::vector<Target> open;
      int least = INT32_MAX;
      const std::vector<lv::Control*> cmds = g.z->command_buttons();
      for (const Target& t : every_target(g)) {
        lv::Control* c = control_of(g, cmds, t);
        if (!c || !c->shown() || !c->effectively_interactable()) continue;
        const int k = count[t.name()];
        if (k < least) open.clear(), least = k;
        if (k == least) open.push_back(t);
      }
      if (open.empty()) return;
      const Target t = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng)];
      ++count[t.name()];
      tap(t);
    }
  }

  // Then every target once, shown or not, in a seeded order: a tap where it sits reaches it or
  // whatever covers it.
  void sweep() {
    std::vector<Target> deck = every_target(g);
    std::shuffle(deck.begin(), deck.end(), rng);
    for (const Target& t : deck) tap(t);
  }
};

// A game well on its way, written by the game itself and started again from its files: six
// maps cleared, forty heroines (six in the lineup, four with an emblem socketed), every item in
// stock, thirty emblems, a farm of eight plots, raised inscriptions and a pile of crystals.
void make_rich(GameRig& g) {
  g.start();
  zhuye& z = *g.z;
  ::juese_data j;
  for (int32_t i = 0; i < 40; ++i)
    j.juese_sz.push_back({.level = 10, .xingxing = 3 + i % 6, .jid = i % 15, .id = i, .juexing = i < 4 ? 5 : i % 3});
  j.shangzheng = {0, 1, 2, 3, 4, 5};
  j.max_id = 40;
  j.max_level = 10;
  z.juese_data = std::move(j);
  for (size_t m = 0; m < 6 && m < z.data.ditu_sz.size(); ++m) z.data.ditu_sz[m].shuaxin_cs = 2;
  z.data.ditu_in = 5;
  z.wp_data.wupin_sz.clear();
  for (size_t w = 0; w < globe::wupin_gouzao_sz.size(); ++w)
    z.wp_data.wupin_sz.push_back({.wid = static_cast<int32_t>(w), .count = 99999});
  for (int32_t e = 0; e < 30; ++e)
    z.zhuangbei_data.zb_sz.push_back({.style = e % 10, .pinzhi = e % 5, .shiyong = e < 4 ? e : -1, .jinneng = {e % 7}});
  for (int32_t k = 0; k < 8; ++k) z.nongtian_sz.nongtian_sz.push_back({.level = 1 + k, .style = k % 2});
  z.nongtian_sz.mingwen = {3, 2, 1, 0, 5};
  z.shangdian_data.shuijing = 200000;
  z.shangdian_data.zhaohuan_level = 3;
  z.tima_data.time = 5000;
  z.baocun_quanbu();
  g.start();
}

// The whole walk on the game as it stands: a player's taps, then one tap on every target.
// Returns the targets whose own button a tap reached.
std::set<std::string> walk_all(GameRig& g, uint32_t seed) {
  Walk w{.g = g, .rng = std::mt19937(seed)};
  w.play(kPlayerTaps);
  w.sweep();
  if (w.failed) return w.clicked;  // the fault is reported where it happened
  EXPECT_GT(w.taps, 300);
  EXPECT_GT(w.clicked.size(), 30u) << "the player reached too little of the game";
  return w.clicked;
}

TEST(CommandWalk, AFreshGameSurvivesEveryCommandAndListEntry) {
  GameRig g;
  g.start();
  ASSERT_GT(g.z->command_buttons().size(), 40u) << "the walk must see the command table";
  walk_all(g, 1);
}

TEST(CommandWalk, ARichGameSurvivesEveryCommandAndListEntry) {
  GameRig g;
  make_rich(g);
  ASSERT_TRUE(g.z->juese_data);
  ASSERT_EQ(g.z->juese_data->juese_sz.size(), 40u);
  ASSERT_EQ(g.z->nongtian_sz.nongtian_sz.size(), 8u);
  const std::set<std::string> clicked = walk_all(g, 2);
  // The hero cards are a recycling list: its entries are reached through it, not a fixed vector.
  EXPECT_TRUE(std::any_of(clicked.begin(), clicked.end(),
                          [](const std::string& t) { return t.rfind("list_button_juese ", 0) == 0; }));
}

}  // namespace
