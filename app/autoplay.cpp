#include "app/autoplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "catalogue/globe.h"
#include "catalogue/wupin_id.h"
#include "core/record_rules.h"
#include "core/records.h"
#include "engine/script_runner.h"
#include "heroes/juese_kapian.h"
#include "heroes/shengxing_guize.h"
#include "heroes/wenyao_guize.h"
#include "shell/zhuye.h"

namespace autoplay {

namespace {

constexpr int32_t kUsable[] = {wupin_id::harvest_pack, wupin_id::crystal_bag, wupin_id::farm_stone};
constexpr int32_t kCoreSize = 6;
constexpr int64_t kHeroinePrice = 500;  // soul crystals for a heroine of the gallery
// Copies of a core heroine kept for her own next star-ups; copies beyond them feed anything.
constexpr int32_t kCoreReserve = 4;
constexpr int32_t kTopStar = shengxing::kDingxing;
constexpr double kIdleWait = 30;  // seconds of farm income when a round found nothing to do
// A frontier lost with the same team is tried again after this long, for the farm's levels.
constexpr double kRetryMinutes = 5;

// LUMIVAR_SIM_TRACE=1 prints every tap, to see where a strategy gets stuck.
const bool kTrace = std::getenv("LUMIVAR_SIM_TRACE") != nullptr;

// Heroines of this catalogue id and star index, outside the lineup, not in `skip`.
int32_t count_free(const zhuye& z, int32_t jid, int32_t star, const std::set<int32_t>& skip) {
  int32_t n = 0;
  for (const juese& j : z.juese_data->juese_sz)
    if (j.jid == jid && j.xingxing == star && !skip.count(j.id) &&
        std::find(z.juese_data->shangzheng.begin(), z.juese_data->shangzheng.end(), j.id) ==
            z.juese_data->shangzheng.end())
      ++n;
  return n;
}

}  // namespace

double Player::game_minutes() const { return host_.time() / 60.0; }

bool Player::shown(int n) const {
  lv::Control* b = z_.button(slot::Button{n});
  return b && b->effectively_interactable();
}

bool Player::tap_slot(int n) {
  lv::ScriptCommand c;
  c.op = lv::ScriptCommand::Op::Click;
  c.target.array = lv::SlotArray::Button;
  c.target.index = n;
  std::string err;
  const bool ok = lv::run_command(host_, c, err);
  if (kTrace) std::fprintf(stderr, "tap button %d%s\n", n, ok ? "" : (" failed: " + err).c_str());
  if (!ok) return false;
  ++taps_;
  host_.advance(2);
  return true;
}

bool Player::tap_entry(const std::string& list, int index, int child) {
  lv::ScriptCommand c;
  c.op = lv::ScriptCommand::Op::Click;
  c.target.is_list = true;
  c.target.list = list;
  c.target.index = index;
  c.target.child = child;
  std::string err;
  const bool ok = lv::run_command(host_, c, err);
  if (kTrace) std::fprintf(stderr, "tap %s %d child %d%s\n", list.c_str(), index, child, ok ? "" : (" failed: " + err).c_str());
  if (!ok) return false;
  ++taps_;
  host_.advance(2);
  return true;
}

bool Player::tap_path(const std::string& path) {
  lv::Control* c = host_.scene().find(path);
  if (!c || !c->effectively_interactable()) return false;
  const lv::Vec3 p = c->world_pos();
  host_.tap(p.x + lv::kCanvasW / 2.0f, lv::kCanvasH / 2.0f - p.y);
  if (kTrace) std::fprintf(stderr, "tap %s\n", path.c_str());
  ++taps_;
  host_.advance(2);
  return true;
}

void Player::wait_seconds(double s) { host_.advance(static_cast<int64_t>(s * lv::kTicksPerSecond)); }

const juese* Player::hero(int32_t id) const {
  if (!z_.juese_data) return nullptr;
  for (const juese& j : z_.juese_data->juese_sz)
    if (j.id == id) return &j;
  return nullptr;
}

bool Player::in_lineup(int32_t id) const {
  const auto& s = z_.juese_data->shangzheng;
  return std::find(s.begin(), s.end(), id) != s.end();
}

bool Player::is_core_jid(int32_t jid) const {
  for (int32_t id : core_)
    if (const juese* h = hero(id); h && h->jid == jid) return true;
  return false;
}

int32_t Player::frontier() const {
  const auto& maps = z_.data.ditu_sz;
  for (size_t i = 0; i < maps.size(); ++i)
    if (maps[i].shuaxin_cs <= 0) return static_cast<int32_t>(i);
  return static_cast<int32_t>(maps.size());
}

bool Player::map_ready(int32_t m) const {
  const ditu& d = z_.data.ditu_sz[static_cast<size_t>(m)];
  if (d.shuaxin_time >= 0) return z_.tima_data.time >= d.shuaxin_time;
  for (const ditu_xj& x : d.ditu_xj)
    if (x.battle >= 0 && x.geshu > 0) return true;
  return false;
}

void Player::close_popups() {
  for (slot::Button p : {slot::but::result_panel, slot::but::item_panel, slot::but::skill_popup,
                         slot::but::emblem_panel, slot::but::inscription_panel, slot::but::farm_create_dialog,
                         slot::but::shop_panel, slot::but::crystal_panel, slot::but::reset_panel,
                         slot::but::sweep_dialog, slot::but::quit_confirm_panel, slot::but::merge_panel,
                         slot::but::socket_chooser_panel, slot::but::awaken_confirm_panel})
    if (shown(p.n)) tap_slot(p.n == slot::but::merge_panel.n ? slot::but::merge_close.n : p.n);
  if (shown(slot::but::star_chooser_panel.n)) tap_slot(slot::but::star_chooser_close.n);
  if (shown(slot::but::hero_detail_panel.n)) tap_slot(slot::but::hero_detail_close.n);
  if (shown(slot::but::lineup_panel.n)) tap_slot(slot::but::lineup_close.n);
}

// ---- The map ----------------------------------------------------------------------------

void Player::go_to_map(int32_t m) {
  tap_slot(slot::but::tab_map.n);
  for (int guard = 0; guard < 64 && z_.data.ditu_in != m; ++guard) {
    const ditu* d = z_.dangqian_ditu();
    if (!d || d->id < 0 || d->id >= static_cast<int32_t>(globe::ditu_gouzao_sz.size())) return;
    const int32_t step = z_.data.ditu_in < m ? z_.data.ditu_in + 1 : z_.data.ditu_in - 1;
    int dir = -1;
    for (int k = 0; k < 4; ++k)
      if (globe::ditu_gouzao_sz[d->id].id_sz[k] == step) dir = k;
    if (dir < 0) return;
    const int32_t before = z_.data.ditu_in;
    tap_slot(slot::but::direction(dir).n);
    if (z_.data.ditu_in == before) wait_seconds(1);  // moving is locked for a moment after a sweep
  }
}

void Player::collect_nodes() {
  tap_slot(slot::but::tab_map.n);
  // Nodes keep their places as they are spent, so the list is read again after every tap.
  for (int guard = 0; guard < 200; ++guard) {
    const ditu* d = z_.dangqian_ditu();
    if (!d) return;
    int next = -1;
    for (size_t i = 0; i < d->ditu_xj.size(); ++i)
      if ((d->ditu_xj[i].battle == 0 || d->ditu_xj[i].battle == 2) && d->ditu_xj[i].geshu > 0) {
        next = static_cast<int>(i);
        break;
      }
    if (next < 0) return;
    if (!tap_entry("list_button_ditu", next)) return;
  }
}

bool Player::fight_here() {
  tap_slot(slot::but::tab_map.n);
  const ditu* d = z_.dangqian_ditu();
  if (!d || !z_.juese_data) return false;
  int node = -1;
  for (size_t i = 0; i < d->ditu_xj.size(); ++i)
    if (d->ditu_xj[i].battle == 1 && d->ditu_xj[i].geshu > 0) node = static_cast<int>(i);
  if (node < 0) return false;
  const size_t map = static_cast<size_t>(z_.data.ditu_in);
  const int32_t refills = z_.data.ditu_sz[map].shuaxin_cs;
  const size_t nodes = d->ditu_xj.size();
  if (!tap_entry("list_button_ditu", node) || !shown(slot::but::lineup_panel.n)) return false;
  set_lineup();
  tap_slot(slot::but::fight.n);
  for (int guard = 0; guard < 60 * lv::kTicksPerSecond * 10 && !shown(slot::but::result_panel.n); ++guard) host_.advance(1);
  const ditu& after = z_.data.ditu_sz[map];
  const bool won = after.shuaxin_cs > refills || after.ditu_xj.size() < nodes ||
                   (z_.text(slot::txt::result_word) && z_.text(slot::txt::result_word)->text == "胜利");
  close_popups();
  return won;
}

void Player::watch_video() {
  if (!h_.video || z_.shangdian_data.gg != 0) return;
  tap_slot(slot::but::tab_map.n);
  if (!shown(slot::but::sweep_open.n)) return;
  tap_slot(slot::but::sweep_open.n);
  if (!shown(slot::but::sweep.n)) return;
  tap_slot(slot::but::sweep.n);  // without the right it asks for the video
  // The video loads, plays its fifteen seconds, and closes with its close button.
  for (int guard = 0; guard < 60 && !tap_path("guanggao_shipin/guanbi"); ++guard) wait_seconds(1);
  wait_seconds(1);
  close_popups();
}

void Player::sweep() {
  tap_slot(slot::but::tab_map.n);
  if (!shown(slot::but::sweep_open.n)) return;
  tap_slot(slot::but::sweep_open.n);
  if (!shown(slot::but::sweep.n)) return;
  tap_slot(slot::but::sweep.n);
  // One step a cleared map, a second and a half apart.
  wait_seconds(1.5 * std::max(0, frontier() - 1) + 1);
  close_popups();
}

void Player::revisit_maps() {
  if (!h_.revisit) return;
  const int32_t top = std::min<int32_t>(frontier(), static_cast<int32_t>(z_.data.ditu_sz.size()));
  if (z_.shangdian_data.gg != 0) {
    int32_t ready = 0;
    for (int32_t m = 0; m < top; ++m) ready += map_ready(m) ? 1 : 0;
    // Worth the walk of the sweep steps once a good share of the maps has refilled.
    if (ready * 3 >= top) sweep();
    return;
  }
  int32_t lowest = -1;
  for (int32_t m = 0; m < top; ++m)
    if (map_ready(m)) {
      lowest = m;
      break;
    }
  if (lowest < 0) return;
  const int32_t start = z_.data.ditu_in;
  for (int32_t m = std::min(start, top - 1); m >= lowest; --m) {
    if (m != z_.data.ditu_in) go_to_map(m);
    if (z_.data.ditu_in != m) break;
    if (!map_ready(m)) continue;
    tap_slot(slot::but::tab_map.n);  // the view's upkeep refills a map whose wait is over
    collect_nodes();
    fight_here();
  }
}

// ---- The bag and the shop ---------------------------------------------------------------

void Player::use_items() {
  bool any = false;
  for (int32_t w : kUsable) any = any || z_.wupin_count(w) > 0;
  if (!any) return;
  tap_slot(slot::but::tab_bag.n);
  for (int guard = 0; guard < 20; ++guard) {
    tap_slot(slot::but::bag_mode_items.n);  // drawn afresh: the view merges duplicate stacks
    int entry = -1;
    const auto& stacks = z_.wp_data.wupin_sz;
    for (size_t i = 0; i < stacks.size(); ++i)
      if (std::find(std::begin(kUsable), std::end(kUsable), stacks[i].wid) != std::end(kUsable) && stacks[i].count > 0 &&
          (stacks[i].wid != wupin_id::harvest_pack || !z_.nongtian_sz.nongtian_sz.empty())) {
        entry = static_cast<int>(i);
        break;
      }
    if (entry < 0) break;
    const int32_t wid = stacks[entry].wid;
    const int64_t before = z_.wupin_count(wid);
    if (!tap_entry("list_button_wupin", entry) || !shown(slot::but::item_use.n)) break;
    tap_slot(slot::but::item_use.n);
    close_popups();
    if (z_.wupin_count(wid) == before) break;
  }
}

void Player::shop() {
  if (!h_.shop || z_.shangdian_data.time == shop_round_) return;
  tap_slot(slot::but::tab_map.n);
  if (!shown(slot::but::shop_open.n)) return;
  tap_slot(slot::but::shop_open.n);
  if (!shown(slot::but::shop_panel.n)) return;
  shop_round_ = z_.shangdian_data.time;
  // What a crystal buys, by item: the free offer is always taken; paid ones in this order.
  bool awakenable = false, farm_full = !z_.nongtian_sz.nongtian_sz.empty();
  for (int32_t id : core_)
    if (const juese* h = hero(id); h && h->juexing < zhuye::juexing_shangxian(h->xingxing)) awakenable = true;
  for (const nongtian& t : z_.nongtian_sz.nongtian_sz) farm_full = farm_full && t.level >= z_.nongtian_max();
  auto worth = [&](int32_t wid) -> int {
    switch (wid) {
      case wupin_id::harvest_pack: return z_.nongtian_sz.nongtian_sz.empty() ? 0 : 6;
      case wupin_id::contract: return 5;
      case wupin_id::awakening_stone: return awakenable ? 4 : 0;
      case wupin_id::summon_shard: return 3;
      case wupin_id::farm_stone: return farm_full ? 3 : 0;
      case wupin_id::soul_crystal: return 2;
      default: return 0;
    }
  };
  for (int guard = 0; guard < 5 && z_.shangdian_data.sp_sz.size() > 0 && z_.shangdian_data.sp_sz[0].shuliang > 0; ++guard)
    tap_entry("list_button_shangdian", 0);
  std::vector<int> order;
  for (int i = 1; i < static_cast<int>(z_.shangdian_data.sp_sz.size()); ++i)
    if (worth(z_.shangdian_data.sp_sz[i].wid) > 0) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const shangpin &x = z_.shangdian_data.sp_sz[a], &y = z_.shangdian_data.sp_sz[b];
    if (worth(x.wid) != worth(y.wid)) return worth(x.wid) > worth(y.wid);
    return x.zhekou < y.zhekou;
  });
  for (int i : order)
    for (int guard = 0; guard < 5; ++guard) {
      const shangpin& o = z_.shangdian_data.sp_sz[i];
      if (o.shuliang <= 0 || z_.shangdian_data.shuijing < zhuye::ret_jiage(o)) break;
      tap_entry("list_button_shangdian", i);
    }
  close_popups();
}

void Player::summon() {
  auto shards_due = [&] { return 2LL * z_.shangdian_data.zhaohuan_level + 2; };
  if (z_.wupin_count(wupin_id::contract) < 10 && z_.wupin_count(wupin_id::summon_shard) < shards_due()) return;
  tap_slot(slot::but::tab_summon.n);
  while (z_.wupin_count(wupin_id::summon_shard) >= shards_due() && shown(slot::but::summon_level_up.n)) {
    const int32_t before = z_.shangdian_data.zhaohuan_level;
    tap_slot(slot::but::summon_level_up.n);
    if (z_.shangdian_data.zhaohuan_level == before) break;
  }
  for (int guard = 0; guard < 100 && z_.wupin_count(wupin_id::contract) >= 10 && shown(slot::but::summon_ten.n); ++guard) {
    const int64_t before = z_.wupin_count(wupin_id::contract);
    tap_slot(slot::but::summon_ten.n);
    wait_seconds(5);  // the ten cards are revealed one by one
    if (z_.wupin_count(wupin_id::contract) == before) break;
  }
}

// ---- Heroines -----------------------------------------------------------------------------

bool Player::open_hero(int32_t id) {
  tap_slot(slot::but::tab_heroes.n);
  if (shown(slot::but::hero_tab_owned.n)) tap_slot(slot::but::hero_tab_owned.n);
  const auto& shown_ids = z_.juese_id_sz;
  const auto at = std::find(shown_ids.begin(), shown_ids.end(), id);
  if (at == shown_ids.end()) return false;
  if (!tap_entry("list_button_juese", static_cast<int>(at - shown_ids.begin()))) return false;
  return shown(slot::but::hero_detail_panel.n) && z_.xuanzhong_id == id;
}

// The core: six heroines of different catalogue ids, the best of each, fixed once chosen. A
// member lost (only a hand-edited save loses one) is replaced the same way.
void Player::pick_core() {
  if (!z_.juese_data) return;
  std::erase_if(core_, [&](int32_t id) { return hero(id) == nullptr; });
  if (static_cast<int32_t>(core_.size()) >= kCoreSize) return;
  if (core_.empty())
    for (int32_t id : z_.juese_data->shangzheng)
      if (id >= 0 && hero(id) && !is_core_jid(hero(id)->jid)) core_.push_back(id);
  std::vector<const juese*> best(globe::juese_gouzao_sz.size(), nullptr);
  for (const juese& j : z_.juese_data->juese_sz) {
    if (j.jid < 0 || j.jid >= static_cast<int32_t>(best.size()) || is_core_jid(j.jid)) continue;
    const juese*& b = best[static_cast<size_t>(j.jid)];
    if (!b || j.xingxing > b->xingxing || (j.xingxing == b->xingxing && j.level > b->level)) b = &j;
  }
  std::vector<const juese*> pool;
  for (const juese* b : best)
    if (b) pool.push_back(b);
  std::stable_sort(pool.begin(), pool.end(), [](const juese* a, const juese* b) {
    return a->xingxing != b->xingxing ? a->xingxing > b->xingxing : a->level > b->level;
  });
  // Only once six ids are owned, so the core is not fixed on whoever came first.
  if (core_.size() + pool.size() < static_cast<size_t>(kCoreSize) && !core_.empty()) return;
  for (const juese* b : pool)
    if (static_cast<int32_t>(core_.size()) < kCoreSize) core_.push_back(b->id);
}

void Player::set_lineup() {
  // The lineup chooser lists the heroines by level; the core is chosen by id.
  std::vector<int32_t> want;
  for (int32_t id : core_)
    if (hero(id)) want.push_back(id);
  if (want.empty()) {
    const int n = std::min<int>(kCoreSize, static_cast<int>(z_.juese_data->juese_sz.size()));
    for (int i = 0; i < n; ++i) want.push_back(z_.juese_data->juese_sz[static_cast<size_t>(i)].id);
  }
  std::vector<int32_t> have;
  for (int32_t id : z_.juese_data->shangzheng)
    if (id >= 0) have.push_back(id);
  std::vector<int32_t> a = want, b = have;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a == b && z_.juese_data->shangzheng[0] >= 0) return;
  tap_slot(slot::but::lineup_clear.n);
  for (int32_t id : want) {
    const auto& sz = z_.juese_data->juese_sz;
    for (size_t i = 0; i < sz.size(); ++i)
      if (sz[i].id == id) {
        tap_entry("list_button_juese_xz", static_cast<int>(i));
        break;
      }
  }
}

// Chooses the heroines for each slot from what is owned, sparing the core's copies and `keep`.
bool Player::plan_star_up(const juese& H, const std::set<int32_t>& keep, std::vector<int32_t> (&pick)[3]) const {
  const int32_t x = H.xingxing;
  if (x >= kTopStar) return false;
  std::set<int32_t> used = keep;
  used.insert(H.id);
  // Copies of a core heroine at star index 4 are what her own same-heroine slot needs.
  std::map<int32_t, int32_t> spare;  // jid -> copies free for other slots
  for (const juese& j : z_.juese_data->juese_sz)
    if (j.xingxing <= 4 && !in_lineup(j.id)) ++spare[j.jid * 16 + j.xingxing];
  for (int s = 0; s < 3; ++s) {
    pick[s].clear();
    const int32_t need = shengxing::xuyao(x, s), star = shengxing::yaoqiu_xing(x, s);
    std::vector<const juese*> c;
    for (const juese& S : z_.juese_data->juese_sz) {
      if (used.count(S.id) || in_lineup(S.id) || S.xingxing != star) continue;
      if (s == 0 && S.jid != H.jid) continue;
      if (s == 1 && juese_zhiye(S.jid) != juese_zhiye(H.jid)) continue;
      c.push_back(&S);
    }
    auto score = [&](const juese* S) {
      if (s == 0) return S->level;
      // The fewer copies a catalogue id has, the less a same-heroine slot will ever miss it.
      int32_t sc = S->level;
      if (is_core_jid(S->jid) && S->jid != H.jid) sc += 100000;
      if (S->xingxing <= 4) sc += 1000 * spare[S->jid * 16 + S->xingxing];
      return sc;
    };
    std::stable_sort(c.begin(), c.end(), [&](const juese* a, const juese* b) { return score(a) < score(b); });
    for (const juese* S : c) {
      if (static_cast<int32_t>(pick[s].size()) >= need) break;
      if (s != 0 && is_core_jid(S->jid) && S->jid != H.jid && spare[S->jid * 16 + S->xingxing] <= kCoreReserve) continue;
      pick[s].push_back(S->id);
      used.insert(S->id);
      if (S->xingxing <= 4) --spare[S->jid * 16 + S->xingxing];
    }
    if (static_cast<int32_t>(pick[s].size()) < need) return false;
  }
  return true;
}

bool Player::star_up(int32_t id, const std::set<int32_t>& keep) {
  const juese* h = hero(id);
  if (!h) return false;
  std::vector<int32_t> pick[3];
  if (!plan_star_up(*h, keep, pick)) return false;
  const int32_t star = h->xingxing;
  if (!open_hero(id)) {
    close_popups();
    return false;
  }
  tap_slot(slot::but::detail_page_star_up.n);
  for (int s = 0; s < 3; ++s) {
    if (!tap_slot(slot::but::star_need(s).n) || !shown(slot::but::star_chooser_panel.n)) break;
    for (int32_t want : pick[s])
      for (size_t k = 0; k < z_.p_juese_sz.size(); ++k)
        if (z_.p_juese_sz[k].id == want) {
          tap_entry("list_button_shengxing_xz", static_cast<int>(k));
          break;
        }
    tap_slot(slot::but::star_chooser_close.n);
  }
  tap_slot(slot::but::star_up.n);
  close_popups();
  const juese* after = hero(id);
  return after && after->xingxing > star;
}

// One star-up toward a heroine of `star` outside the lineup (none of `keep`): the best one below
// it is raised, building the fodder its own slot asks for first. False when nothing could be done.
bool Player::make_fodder(int32_t star, std::set<int32_t> keep, int depth) {
  if (depth > 10 || star < 4) return false;
  std::vector<const juese*> bases;
  for (const juese& j : z_.juese_data->juese_sz)
    if (!in_lineup(j.id) && !keep.count(j.id) && j.xingxing < star && j.xingxing >= 4 &&
        (!is_core_jid(j.jid) || j.xingxing > 4 || count_free(z_, j.jid, 4, keep) > kCoreReserve))
      bases.push_back(&j);
  // The highest first; among equals the catalogue id with the most copies to feed it.
  std::stable_sort(bases.begin(), bases.end(), [&](const juese* a, const juese* b) {
    if (a->xingxing != b->xingxing) return a->xingxing > b->xingxing;
    return count_free(z_, a->jid, 4, keep) > count_free(z_, b->jid, 4, keep);
  });
  int tries = 0;
  for (const juese* b : bases) {
    if (++tries > 4) break;
    const int32_t id = b->id, x = b->xingxing;
    if (star_up(id, keep)) return true;
    // Short of the slot that asks for a heroine of her own stars: build that one first.
    const juese* again = hero(id);
    if (!again || again->xingxing != x || x < 5) continue;
    std::set<int32_t> k2 = keep;
    k2.insert(id);
    // Only worth it when her own copies are there for the same-heroine slot.
    if (count_free(z_, again->jid, 4, k2) < shengxing::xuyao(x, 0)) continue;
    if (make_fodder(shengxing::yaoqiu_xing(x, 2), k2, depth + 1)) return true;
  }
  return false;
}

void Player::stars() {
  if (!h_.stars || !z_.juese_data) return;
  for (int guard = 0; guard < 40; ++guard) {
    bool done = false;
    // The core, lowest stars first.
    std::vector<int32_t> order = core_;
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return hero(a) && hero(b) && hero(a)->xingxing < hero(b)->xingxing;
    });
    for (int32_t id : order)
      if (star_up(id, {})) {
        done = true;
        break;
      }
    if (done) continue;
    // Fodder for the lowest core member that has a star to go.
    int32_t low = kTopStar;
    for (int32_t id : order)
      if (const juese* h = hero(id)) low = std::min(low, h->xingxing);
    if (low >= 5 && low < kTopStar && make_fodder(shengxing::yaoqiu_xing(low, 2), {}, 0)) continue;
    // Four stars out of five spare three-star heroines, copies of the core first.
    std::vector<const juese*> threes;
    for (const juese& j : z_.juese_data->juese_sz)
      if (j.xingxing == 3 && !in_lineup(j.id)) threes.push_back(&j);
    std::stable_sort(threes.begin(), threes.end(), [&](const juese* a, const juese* b) {
      if (is_core_jid(a->jid) != is_core_jid(b->jid)) return is_core_jid(a->jid);
      return count_free(z_, a->jid, 3, {}) > count_free(z_, b->jid, 3, {});
    });
    int tries = 0;
    for (const juese* j : threes) {
      if (++tries > 3) break;
      if (star_up(j->id, {})) {
        done = true;
        break;
      }
    }
    if (!done) return;
  }
}

// Surplus heroines go to the altar: three-star ones beyond what four stars will need, and
// four-star ones of catalogue ids outside the core beyond a stock kept for fodder. The crystals
// buy copies of the core member who lacks them most.
void Player::altar() {
  if (!h_.altar || !z_.juese_data) return;
  std::map<int32_t, int32_t> per;  // jid*16 + star -> count outside the lineup
  int32_t threes = 0, fours = 0;
  for (const juese& j : z_.juese_data->juese_sz)
    if (!in_lineup(j.id) && j.xingxing <= 4) {
      ++per[j.jid * 16 + j.xingxing];
      threes += j.xingxing == 3;
      fours += j.xingxing == 4 && !is_core_jid(j.jid);
    }
  constexpr int32_t kKeepThrees = 24, kKeepFours = 40;
  if (threes > kKeepThrees || fours > kKeepFours) {
    tap_slot(slot::but::tab_town.n);
    if (shown(slot::but::town_menu_altar.n)) {
      tap_slot(slot::but::town_menu_altar.n);
      // Singletons go first: a heroine with no copy of her own stars feeds no same-heroine slot.
      int32_t t = threes - kKeepThrees, f = fours - kKeepFours;
      std::map<int32_t, int32_t> left = per;
      for (size_t i = 0; i < z_.jitan_zt.juese_jt.size(); ++i) {
        const juese& j = z_.jitan_zt.juese_jt[i];
        if (j.xingxing > 4) break;
        const int32_t key = j.jid * 16 + j.xingxing;
        bool take = false;
        if (j.xingxing == 3 && t > 0 && (left[key] % 2 == 1 || left[key] > 4)) take = true;
        if (j.xingxing == 4 && f > 0 && !is_core_jid(j.jid) && (left[key] % 2 == 1 || left[key] > 6)) take = true;
        if (!take) continue;
        tap_entry("list_button_juese_jt", static_cast<int>(i));
        --left[key];
        if (j.xingxing == 3) --t; else --f;
        if (t <= 0 && f <= 0) break;
      }
      if (!globe::jitan_xz_sz.empty()) tap_slot(slot::but::altar_sacrifice.n);
    }
    close_popups();
  }
  // A copy for the core member whose next star-up lacks copies of her own, the lowest first.
  for (int guard = 0; guard < 20 && z_.wupin_count(wupin_id::soul_crystal) >= kHeroinePrice; ++guard) {
    int32_t jid = -1, low = kTopStar;
    for (int32_t id : core_) {
      const juese* h = hero(id);
      if (!h || h->xingxing >= kTopStar || h->xingxing < 4) continue;
      const int32_t have = count_free(z_, h->jid, 4, {});
      if (have < shengxing::xuyao(h->xingxing, 0) && h->xingxing < low) {
        low = h->xingxing;
        jid = h->jid;
      }
    }
    if (jid < 0) break;
    tap_slot(slot::but::tab_heroes.n);
    if (!shown(slot::but::hero_tab_gallery.n)) break;
    tap_slot(slot::but::hero_tab_gallery.n);
    if (!tap_entry("list_button_juese", jid) || !shown(slot::but::gallery_buy.n)) break;
    const size_t owned = z_.juese_data->juese_sz.size();
    tap_slot(slot::but::gallery_buy.n);
    close_popups();
    if (shown(slot::but::hero_tab_owned.n)) tap_slot(slot::but::hero_tab_owned.n);
    if (z_.juese_data->juese_sz.size() == owned) break;
  }
}

void Player::level_up() {
  if (!z_.juese_data) return;
  // The core in turns, the lowest first, so gold and experience lift the whole lineup.
  std::vector<int32_t> order;
  for (int32_t id : core_)
    if (hero(id)) order.push_back(id);
  if (order.empty() && !z_.juese_data->juese_sz.empty()) order.push_back(z_.juese_data->juese_sz.front().id);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return hero(a)->level < hero(b)->level; });
  const int32_t target = hero(order.front())->level + 20;
  // Whether one more level is there to take: under the cap of her stars, and paid for.
  auto can_level = [&](const juese& h) {
    const int64_t cost = int64_t{h.level} * h.level * 100;
    return h.level < target && h.level < globe::shengxing_int[static_cast<size_t>(std::clamp(h.xingxing, 4, 12) - 4)] &&
           z_.wupin_count(wupin_id::gold) >= cost && z_.wupin_count(wupin_id::experience) >= cost;
  };
  for (int32_t id : order) {
    if (!can_level(*hero(id))) continue;
    if (!open_hero(id) || !shown(slot::but::level_up.n)) {
      close_popups();
      continue;
    }
    for (int guard = 0; guard < 700; ++guard) {
      const juese* h = hero(id);
      if (!h || !can_level(*h)) break;
      const int32_t before = h->level;
      // Ten at once while ten are wanted; the batch stops by itself at the first level refused.
      tap_slot(before + 10 <= target && shown(slot::but::level_up_10.n) ? slot::but::level_up_10.n : slot::but::level_up.n);
      if (!hero(id) || hero(id)->level == before) break;
    }
    close_popups();
  }
}

void Player::awaken_and_socket() {
  if (!h_.awaken || !z_.juese_data) return;
  for (int32_t id : core_) {
    const juese* h = hero(id);
    if (!h || h->xingxing <= 4) continue;
    const bool can_awaken = h->juexing < zhuye::juexing_shangxian(h->xingxing) &&
                            z_.wupin_count(wupin_id::awakening_stone) >= 5LL * h->juexing + 105;
    // A socket worth opening: unlocked, and a free emblem better than what it holds.
    int best_free = -1;
    for (const zhuangbei& e : z_.zhuangbei_data.zb_sz)
      if (e.shiyong == -1 || !hero(wenyao::owner_of(e.shiyong))) best_free = std::max(best_free, e.pinzhi);
    bool socket_due = false;
    for (int s = 0; s < wenyao::kSockets; ++s) {
      if (h->juexing < wenyao::juexing_mw_sz[static_cast<size_t>(s)]) continue;
      const int32_t at = z_.ret_wenyao_tf(wenyao::socket_code(h->id, s));
      const int held = at < 0 ? -1 : z_.zhuangbei_data.zb_sz[static_cast<size_t>(at)].pinzhi;
      if (best_free > held) socket_due = true;
    }
    if (!can_awaken && !socket_due) continue;
    if (!open_hero(id)) {
      close_popups();
      continue;
    }
    tap_slot(slot::but::detail_page_awakening.n);
    if (!shown(slot::but::awaken_open.n)) {
      close_popups();
      continue;
    }
    for (int guard = 0; guard < 45; ++guard) {
      const int64_t stones = z_.wupin_count(wupin_id::awakening_stone);
      tap_slot(slot::but::awaken_open.n);
      if (shown(slot::but::awaken_once.n)) tap_slot(slot::but::awaken_once.n);
      if (shown(slot::but::awaken_confirm_panel.n)) tap_slot(slot::but::awaken_confirm_panel.n);
      if (z_.wupin_count(wupin_id::awakening_stone) == stones) break;
    }
    for (int s = 0; s < wenyao::kSockets; ++s) {
      const juese* now = hero(id);
      if (!now || now->juexing < wenyao::juexing_mw_sz[static_cast<size_t>(s)]) break;
      const int32_t at = z_.ret_wenyao_tf(wenyao::socket_code(now->id, s));
      const int held = at < 0 ? -1 : z_.zhuangbei_data.zb_sz[static_cast<size_t>(at)].pinzhi;
      if (!tap_slot(slot::but::socket(s).n) || !shown(slot::but::socket_chooser_panel.n)) continue;
      // The chooser shows the emblems sorted best first; the best free one goes in.
      const auto& zb = z_.zhuangbei_data.zb_sz;
      const auto& order = z_.wenyao_zt.wenyao_xz_sz;  // entry k shows emblem order[k]
      for (size_t k = 0; k < order.size(); ++k)
        if (const zhuangbei& e = zb[static_cast<size_t>(order[k])];
            (e.shiyong == -1 || !hero(wenyao::owner_of(e.shiyong))) && e.pinzhi > held) {
          tap_entry("list_image_wenyao_sz", static_cast<int>(k), 0);
          break;
        }
      if (shown(slot::but::socket_chooser_panel.n)) tap_slot(slot::but::socket_chooser_panel.n);
    }
    close_popups();
  }
}

void Player::merge_emblems() {
  if (!h_.merge) return;
  std::map<int32_t, int32_t> free_by_quality;
  for (const zhuangbei& e : z_.zhuangbei_data.zb_sz)
    if (e.shiyong == -1 && e.pinzhi < wenyao::kTopQuality) ++free_by_quality[e.pinzhi];
  bool due = false;
  for (auto [q, n] : free_by_quality) due = due || n >= 5;
  if (!due) return;
  tap_slot(slot::but::tab_bag.n);
  tap_slot(slot::but::bag_mode_emblems.n);
  // The merge panel is opened from an emblem's detail.
  if (!tap_entry("list_button_wupin", 0) || !shown(slot::but::merge_open.n)) {
    close_popups();
    return;
  }
  tap_slot(slot::but::merge_open.n);
  for (int guard = 0; guard < 200 && shown(slot::but::merge_panel.n); ++guard) {
    const size_t before = z_.zhuangbei_data.zb_sz.size();
    tap_slot(slot::but::merge_fill.n);
    tap_slot(slot::but::merge_confirm.n);
    if (z_.zhuangbei_data.zb_sz.size() == before) break;
    if (!shown(slot::but::merge_panel.n)) tap_slot(slot::but::merge_open.n);
  }
  close_popups();
}

void Player::farm() {
  const auto& plots = z_.nongtian_sz.nongtian_sz;
  auto upgradable = [&] {  // a plot below the top level whose next level is paid for
    for (const nongtian& t : plots)
      if (t.level < z_.nongtian_max() && z_.wupin_count(t.style == 0 ? wupin_id::gold : wupin_id::experience) >= int64_t{t.level} * t.level * 1000)
        return true;
    return false;
  };
  if (z_.wupin_count(wupin_id::building_stone) < 1 && !upgradable()) return;
  tap_slot(slot::but::tab_town.n);
  if (!shown(slot::but::town_menu_farm.n)) return;
  tap_slot(slot::but::town_menu_farm.n);
  for (int guard = 0; guard < 40 && z_.wupin_count(wupin_id::building_stone) >= 1; ++guard) {
    const size_t n = plots.size();
    // Levelling pays gold and experience alike, so the new plot yields whichever runs shorter.
    const bool gold_next = h_.farm_balance ? z_.wupin_count(wupin_id::gold) <= z_.wupin_count(wupin_id::experience) : n % 2 == 0;
    tap_slot(gold_next ? slot::but::farm_create_gold.n : slot::but::farm_create_exp.n);
    if (shown(slot::but::farm_create_confirm.n)) tap_slot(slot::but::farm_create_confirm.n);
    close_popups();
    if (plots.size() == n) break;
  }
  if (upgradable() && shown(slot::but::farm_smart_upgrade.n)) tap_slot(slot::but::farm_smart_upgrade.n);
}

void Player::claim_achievements() {
  bool due = false;
  for (int32_t i = 0; i < static_cast<int32_t>(globe::list_chengjiu.size()); ++i) due = due || z_.chengjiu_heibai(i);
  if (!due) return;
  tap_slot(slot::but::tab_town.n);
  if (!shown(slot::but::town_menu_achievements.n)) return;
  tap_slot(slot::but::town_menu_achievements.n);
  for (size_t i = 0; i < z_.list_button_chengjiu_sz.size(); ++i)
    for (int guard = 0; guard < 40 && z_.list_button_chengjiu_sz[i]->effectively_interactable(); ++guard) {
      const int64_t stones = z_.wupin_count(wupin_id::building_stone) + z_.wupin_count(wupin_id::reforge_stone) + z_.wupin_count(wupin_id::crystal_bag);
      tap_entry("list_button_chengjiu_sz", static_cast<int>(i), 1);
      if (z_.wupin_count(wupin_id::building_stone) + z_.wupin_count(wupin_id::reforge_stone) + z_.wupin_count(wupin_id::crystal_bag) == stones) break;
    }
  close_popups();
}

void Player::raise_inscriptions() {
  if (!h_.inscriptions) return;
  bool any = false;
  for (int k = 0; k < 5; ++k) {
    const int32_t L = z_.nongtian_sz.mingwen[static_cast<size_t>(k)];
    any = any || (L < kMingwenDing && z_.wupin_count(wupin_id::inscription(k)) >= globe::mingwen_sx_need[static_cast<size_t>(L)]);
  }
  if (!any) return;
  tap_slot(slot::but::tab_town.n);
  if (!shown(slot::but::town_menu_inscriptions.n)) return;
  tap_slot(slot::but::town_menu_inscriptions.n);
  for (int k = 0; k < 5; ++k) {
    for (int guard = 0; guard < 20; ++guard) {
      const int32_t before = z_.nongtian_sz.mingwen[static_cast<size_t>(k)];
      if (before >= kMingwenDing || z_.wupin_count(wupin_id::inscription(k)) < globe::mingwen_sx_need[static_cast<size_t>(before)]) break;
      if (!tap_slot(slot::but::inscription(k).n) || !shown(slot::but::inscription_action.n)) break;
      tap_slot(slot::but::inscription_action.n);
      close_popups();
      if (z_.nongtian_sz.mingwen[static_cast<size_t>(k)] == before) break;
    }
  }
}

std::string Player::team_signature() const {
  std::string s;
  for (int32_t id : core_)
    if (const juese* h = hero(id))
      s += std::to_string(h->level) + "/" + std::to_string(h->xingxing) + "/" + std::to_string(h->juexing) + ";";
  for (int32_t m : z_.nongtian_sz.mingwen) s += std::to_string(m) + ",";
  for (const zhuangbei& e : z_.zhuangbei_data.zb_sz)
    if (e.shiyong >= 0) s += std::to_string(e.shiyong) + ":" + std::to_string(e.pinzhi) + ",";
  return s;
}

void Player::note_clears() {
  for (size_t i = cleared_.size(); i < z_.data.ditu_sz.size(); ++i) {
    if (z_.data.ditu_sz[i].shuaxin_cs <= 0) return;
    const int32_t id = z_.data.ditu_sz[i].id;
    MapCleared c{.map = static_cast<int32_t>(i),
                 .name = id >= 0 && id < static_cast<int32_t>(globe::ditu_gouzao_sz.size()) ? globe::ditu_gouzao_sz[id].name : "",
                 .game_minutes = game_minutes(),
                 .taps = taps_ - taps_at_last_clear_,
                 .team_level = z_.juese_data ? z_.juese_data->max_level : 0,
                 .heroes = z_.juese_data ? static_cast<int32_t>(z_.juese_data->juese_sz.size()) : 0};
    taps_at_last_clear_ = taps_;
    cleared_.push_back(c);
  }
}

bool Player::play(const Limits& limits) {
  if (shown(slot::but::starter_panel.n)) tap_slot(slot::but::starter(0).n);
  while (game_minutes() < limits.game_minutes && !host_.quitting()) {
    const int64_t taps_before = taps_;
    close_popups();
    watch_video();
    revisit_maps();
    note_clears();
    const int32_t front = std::min<int32_t>(frontier(), static_cast<int32_t>(z_.data.ditu_sz.size()) - 1);
    go_to_map(front);
    collect_nodes();
    claim_achievements();
    use_items();
    shop();
    summon();
    pick_core();
    stars();
    altar();
    stars();
    farm();
    level_up();
    merge_emblems();
    awaken_and_socket();
    raise_inscriptions();
    // The frontier: fought again once the team has grown, or after a while of farm income.
    const std::string team = team_signature();
    bool won = false;
    if (team != last_loss_ || game_minutes() - last_loss_minutes_ >= kRetryMinutes) {
      go_to_map(front);
      won = fight_here();
      if (!won) {
        last_loss_ = team;
        last_loss_minutes_ = game_minutes();
      }
    }
    note_clears();
    if (!cleared_.empty() && cleared_.back().map >= limits.last_map) return true;
    if (won) continue;
    // Navigation alone is not progress: with nothing else done, wait for the farm and the maps.
    if (taps_ - taps_before < 40) wait_seconds(kIdleWait);
  }
  return true;
}

}  // namespace autoplay
