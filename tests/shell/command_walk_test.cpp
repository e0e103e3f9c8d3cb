// A walk over every command: the game on its own scene, once on a fresh save and once on a rich
// one, tapped like a player (at the centre of each control). On the rich save, first the errands
// that take several screens; then a player's taps on what is shown; then every row of the
// command table and every entry of every registered list, in a seeded order, each after opening
// its screen the way the command table says a player does.
// After each tap the game must still run, log no error, keep every save file readable, and keep
// its records sound: no negative count, no hero id twice, a lineup of owned heroes only.
// A command joins the walk by being a row of the command table, a list by being registered; the
// walks together must reach every one of them, and the test names any they did not.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/record_files.h"
#include "core/record_schema.h"
#include "engine/json_io.h"
#include "engine/log.h"
#include "engine/recycling_list.h"
#include "heroes/wenyao_guize.h"
#include "shell/command_table.h"
#include "shell/game_rig.h"

namespace {

constexpr int kPlayerTaps = 400;    // taps on what is shown, before the sweep over every target
constexpr int kTicksPerTap = 3;     // what a player's next tap leaves between them
constexpr int kLongWaitEvery = 40;  // now and then the player waits for a battle to play out
constexpr int kLongWait = 400;
constexpr int kRichClock = 5000;    // the rich save's world time: a clock behind it means a reset

// What a player does across several screens for one command to succeed, where no one opening
// gets there: a star-up needs its three material slots filled first. The rich save's first hero
// card (star index 8, two twins and a heroine of her class at star index 4) can be raised so.
const std::vector<std::vector<std::string>> kErrands = {
    {"button detail_page_star_up", "button star_need_same_hero", "list_button_shengxing_xz 0",
     "list_button_shengxing_xz 1", "button star_chooser_close", "button star_need_same_class",
     "list_button_shengxing_xz 0", "button star_chooser_close", "button star_need_any_hero",
     "list_button_shengxing_xz 0", "button star_chooser_close", "button star_up"},
};

// Where a player taps a control: its centre, in the tap's top-left, y-down canvas units.
lv::Control* tap_on(lv::Host& host, const lv::Control& c) {
  const lv::Vec3 p = c.world_pos();
  return host.tap(p.x + lv::kCanvasW / 2.0f, lv::kCanvasH / 2.0f - p.y);
}

bool inside(const lv::Control* hit, const lv::Control* c) {
  for (; hit; hit = hit->parent())
    if (hit == c) return true;
  return false;
}

// One thing to tap: a row of the command table, or entry i of a named list.
struct Target {
  std::string list;  // empty: command row `index`
  size_t index;
  std::string name() const { return list.empty() ? commands::name(index) : list + " " + std::to_string(index); }
  std::string reach() const { return list.empty() ? commands::name(index) : list; }  // what reaching it counts for
};

// The registered lists, plain and recycling, by name.
std::vector<std::string> list_names(GameRig& g) {
  std::vector<std::string> out;
  for (const auto& [name, list] : g.host->scene().lists) out.push_back(name);
  for (const auto& [name, list] : g.host->scene().recycling_lists) out.push_back(name);
  return out;
}

size_t list_size(GameRig& g, const std::string& list) {
  const auto& plain = g.host->scene().lists;
  const auto& recycled = g.host->scene().recycling_lists;
  if (auto r = recycled.find(list); r != recycled.end()) return r->second->count();
  if (auto p = plain.find(list); p != plain.end()) return p->second->size();
  return 0;
}

// Every command row and every entry of every list the game has registered, as they stand now.
std::vector<Target> every_target(GameRig& g) {
  std::vector<Target> out;
  for (size_t i = 0; i < commands::rows(); ++i) out.push_back({"", i});
  for (const std::string& name : list_names(g))
    for (size_t i = 0; i < list_size(g, name); ++i) out.push_back({name, i});
  return out;
}

// The control a target names now. An entry of a recycling list has a control only while in
// sight; `bring` scrolls it there first.
lv::Control* control_of(GameRig& g, const Target& t, bool bring = false) {
  if (t.list.empty()) return commands::button(*g.z, t.index);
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

// A game well on its way, written by the game itself and started again from its files: six
// maps cleared, forty heroines (six in the lineup; the first on the hero tab awakened to open
// every socket, an emblem in each, and two twins to raise her stars with), on the map with a
// neighbour below and to the right, every item in stock,
// thirty emblems, a farm of eight plots, raised inscriptions, a pile of crystals and a backup.
void make_rich(GameRig& g) {
  g.start();
  zhuye& z = *g.z;
  ::juese_data j;
  for (int32_t i = 0; i < 40; ++i)
    j.juese_sz.push_back({.level = 10, .xingxing = 3 + i % 6, .jid = i % 15, .id = i, .juexing = i % 3});
  j.juese_sz[0] = {.level = 30, .xingxing = 8, .jid = 0, .id = 0, .juexing = 20};
  for (int32_t twin : {15, 30}) j.juese_sz[twin].xingxing = 4;
  j.shangzheng = {0, 1, 2, 3, 4, 5};
  j.max_id = 40;
  j.max_level = 30;
  z.juese_data = std::move(j);
  for (size_t m = 0; m < 6 && m < z.data.ditu_sz.size(); ++m) z.data.ditu_sz[m].shuaxin_cs = 2;
  z.data.ditu_in = 5;
  z.wp_data.wupin_sz.clear();
  for (size_t w = 0; w < globe::wupin_gouzao_sz.size(); ++w)
    z.wp_data.wupin_sz.push_back({.wid = static_cast<int32_t>(w), .count = 99999});
  z.zhuangbei_data.zb_sz.clear();
  for (int32_t e = 0; e < 30; ++e)
    z.zhuangbei_data.zb_sz.push_back(
        {.style = e % 10, .pinzhi = e % 5, .shiyong = e < 4 ? wenyao::socket_code(0, e) : -1, .jinneng = {e % 7}});
  for (int32_t k = 0; k < 8; ++k) z.nongtian_sz.nongtian_sz.push_back({.level = 1 + k, .style = k % 2});
  z.nongtian_sz.mingwen = {3, 2, 1, 0, 5};
  z.shangdian_data.shuijing = 200000;
  z.shangdian_data.zhaohuan_level = 3;
  z.tima_data.time = kRichClock;
  z.baocun_quanbu();
  z.beifen_baocun();
  g.start();
}

struct Walk {
  GameRig& g;
  std::mt19937 rng;
  bool rich = false;  // a reset is followed by the rich save made again
  std::map<std::string, std::string> seen{};
  int errors_before = lv::log::error_count();
  int taps = 0;
  std::set<std::string> reached{};  // rows and lists a tap reached
  bool failed = false;

  // A little time after a tap, the game started again if it quit, the rich save made again
  // if a reset wiped it; then every check.
  void after(const std::string& where, int ticks) {
    g.ticks(ticks);
    if (g.host->quitting()) g.start();  // the player starts the game again
    if (rich && g.z->tima_data.time < kRichClock) {
      make_rich(g);
      seen.clear();
    }
    const std::vector<std::string> f = faults_of(g, seen);
    EXPECT_TRUE(f.empty()) << "after tap " << taps << " on " << where << ": " << f.front();
    EXPECT_EQ(lv::log::error_count(), errors_before)
        << "after tap " << taps << " on " << where << " the game logged: " << lv::log::last_error();
    failed = failed || !f.empty() || lv::log::error_count() != errors_before;
  }

  // One tap on t like a player's, and every check; true if it reached t.
  bool tap(const Target& t) {
    lv::Control* c = control_of(g, t, true);
    if (!c || failed) return false;
    // An entry that is no button itself is tapped on its button (an emblem row's "wear").
    if (c->kind != lv::Kind::Button && c->kind != lv::Kind::Text)
      if (lv::Control* b = c->button_child(0)) c = b;
    const std::string where = t.name() + " (" + c->path() + ")";
    // Entries that catch no tap (floating texts) are reached when they are in sight.
    const bool shown_only = c->kind == lv::Kind::Text && c->shown();
    lv::Control* hit = tap_on(*g.host, *c);
    const bool got = inside(hit, c) || shown_only;
    if (got) reached.insert(t.reach());
    after(where, ++taps % kLongWaitEvery == 0 ? kLongWait : kTicksPerTap);
    return got;
  }

  // Back to the main screen with nothing open: a battle played out, then Back until it asks
  // about quitting, which is declined.
  void home() {
    for (int i = 0; i < 200 && shown(g.z->image(slot::img::battle_screen)); ++i) g.ticks(50);
    for (int i = 0; i < 16 && !failed; ++i) {
      if (shown(g.z->button(slot::but::quit_confirm_panel))) {
        g.z->panel_dis(g.z->button(slot::but::quit_confirm_panel), 0);
        return;
      }
      g.host->back();
      after("the Back key", kTicksPerTap);
    }
  }

  // Brings what `o` opens on screen, the screens before it first.
  bool open(const commands::Opening& o, int depth = 0) {
    if (depth > 12 || failed) return false;
    if (o.back) {
      g.host->back();
      after("the Back key", kTicksPerTap);
      return true;
    }
    if (o.shown) {
      o.shown(*g.z);
      after("what the game shows", kTicksPerTap);
      return true;
    }
    if (o.row >= 0) {
      const Target by{"", static_cast<size_t>(o.row)};
      if (!open(commands::opening(*g.z, by.index), depth + 1) || !tap(by)) return false;
    }
    if (o.list && !tap({o.list, o.entry})) return false;
    return true;
  }

  static bool shown(const lv::Control* c) { return c && c->shown(); }

  static bool tappable(const lv::Control* c) { return c && c->shown() && c->effectively_interactable(); }

  // A command row after opening its screen, unless it is on screen already (the starters of a
  // new game); the opening may take time to play out (a battle).
  void open_and_tap(const Target& t) {
    home();
    const commands::Opening o = commands::opening(*g.z, t.index);
    if (!tappable(control_of(g, t)) && !open(o)) return;
    for (int waited = 0; waited < o.ticks; waited += 50) {
      if (tappable(control_of(g, t))) break;
      g.ticks(50);
    }
    tap(t);
  }

  // Every entry of a list, its screen opened first and again whenever an entry's tap went
  // elsewhere (the entry before opened a panel over the list).
  void sweep_list(const std::string& list) {
    const std::optional<commands::Opening> o = commands::list_opening(*g.z, list);
    home();
    if (o && !open(*o)) return;
    for (size_t i = 0; i < list_size(g, list) && !failed; ++i) {
      if (tap({list, i})) continue;
      home();
      if (o && !open(*o)) return;
      if (i < list_size(g, list)) tap({list, i});
    }
  }

  // A player: each tap goes to a target shown and tappable now, the least tapped first.
  void play(int n) {
    std::map<std::string, int> count;
    for (int i = 0; i < n && !failed; ++i) {
      std::vector<Target> open;
      int least = INT32_MAX;
      for (const Target& t : every_target(g)) {
        lv::Control* c = control_of(g, t);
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

  // An errand's steps in order: the first after opening its screen, the rest as they come; false
  // at the first step that was not on screen.
  bool errand(const std::vector<std::string>& steps) {
    for (size_t k = 0; k < steps.size() && !failed; ++k) {
      Target t{"", commands::rows()};
      const size_t sp = steps[k].rfind(' ');
      for (size_t i = 0; i < commands::rows(); ++i)
        if (commands::name(i) == steps[k]) t.index = i;
      if (t.index == commands::rows()) t = {steps[k].substr(0, sp), std::stoul(steps[k].substr(sp + 1))};
      if (k == 0 && t.list.empty()) {
        home();
        if (!open(commands::opening(*g.z, t.index))) return false;
      }
      if (!tap(t)) return false;
    }
    return !failed;
  }

  // Then every row and every list, in a seeded order, each after opening its screen.
  void sweep() {
    std::vector<Target> deck;
    for (size_t i = 0; i < commands::rows(); ++i) deck.push_back({"", i});
    for (const std::string& name : list_names(g)) deck.push_back({name, 0});
    std::shuffle(deck.begin(), deck.end(), rng);
    for (const Target& t : deck) {
      if (failed) return;
      if (t.list.empty()) open_and_tap(t);
      else sweep_list(t.list);
    }
    // A row whose control the game hid when its turn came (a map direction with no neighbour
    // where the earlier taps left the player) gets one more turn, as a player comes back later.
    for (const Target& t : deck)
      if (!failed && t.list.empty() && !reached.count(t.reach())) open_and_tap(t);
  }
};

// The whole walk on the game as it stands: a player's taps, then every target. Returns what
// was reached.
std::set<std::string> walk_all(GameRig& g, uint32_t seed, bool rich) {
  Walk w{.g = g, .rng = std::mt19937(seed), .rich = rich};
  if (rich) {
    // First the errands, while the rich save holds what they need.
    for (const auto& e : kErrands) EXPECT_TRUE(w.errand(e)) << e.front() << " ... " << e.back();
    const int32_t at = g.z->ret_juese_sz(0);
    EXPECT_TRUE(at >= 0 && g.z->juese_data->juese_sz[static_cast<size_t>(at)].xingxing == 9)
        << "the star-up errand raised the first hero card to star index 9";
  }
  w.play(kPlayerTaps);
  w.sweep();
  EXPECT_FALSE(w.failed);
  return w.reached;
}

// Everything a walk should reach: each command row and each registered list.
std::set<std::string> everything(GameRig& g) {
  std::set<std::string> all;
  for (size_t i = 0; i < commands::rows(); ++i) all.insert(commands::name(i));
  for (const std::string& l : list_names(g)) all.insert(l);
  return all;
}

// Both walks, and then what neither reached is named.
TEST(CommandWalk, EveryCommandAndListEntryIsReachedAndTheGameSurvivesThem) {
  std::set<std::string> reached, all;
  {
    SCOPED_TRACE("a fresh game");
    GameRig g;
    g.start();
    ASSERT_GT(commands::rows(), 40u) << "the walk must see the command table";
    const std::set<std::string> r = walk_all(g, 1, false);
    reached.insert(r.begin(), r.end());
    const std::set<std::string> e = everything(g);
    all.insert(e.begin(), e.end());
  }
  {
    SCOPED_TRACE("a rich game");
    GameRig g;
    make_rich(g);
    ASSERT_TRUE(g.z->juese_data);
    ASSERT_EQ(g.z->juese_data->juese_sz.size(), 40u);
    ASSERT_EQ(g.z->nongtian_sz.nongtian_sz.size(), 8u);
    const std::set<std::string> r = walk_all(g, 2, true);
    reached.insert(r.begin(), r.end());
    const std::set<std::string> e = everything(g);
    all.insert(e.begin(), e.end());
  }
  // The report: how much of the table and the lists the walks reached, and what they did not.
  std::string missed;
  size_t rows = 0, rows_reached = 0, lists = 0, lists_reached = 0;
  for (const std::string& t : all) {
    const bool row = t.rfind("button ", 0) == 0 || t.rfind("town menu ", 0) == 0 || t.rfind("class filter ", 0) == 0;
    (row ? rows : lists) += 1;
    if (reached.count(t)) (row ? rows_reached : lists_reached) += 1;
    else missed += "\n  " + t;
  }
  std::cout << "command walk: " << rows_reached << " of " << rows << " command rows and " << lists_reached << " of "
            << lists << " lists reached\n";
  EXPECT_EQ(rows, commands::rows());
  EXPECT_TRUE(missed.empty()) << "never reached:" << missed;
}

}  // namespace
