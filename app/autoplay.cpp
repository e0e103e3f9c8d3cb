#include "app/autoplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "catalogue/globe.h"
#include "engine/script_runner.h"
#include "shell/zhuye.h"

namespace autoplay {

namespace {

// The items the bag can use.
constexpr int32_t kUsable[] = {wupin_id::harvest_pack, wupin_id::crystal_bag, wupin_id::farm_stone};
// A screen that stays stuck this long has stopped answering.
constexpr double kWaitAfterLoss = 120;  // seconds of farm income before the next try

}  // namespace

namespace {
// LUMIVAR_SIM_TRACE=1 prints every tap, to see where a strategy gets stuck.
const bool kTrace = std::getenv("LUMIVAR_SIM_TRACE") != nullptr;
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

void Player::wait_seconds(double s) { host_.advance(static_cast<int64_t>(s * lv::kTicksPerSecond)); }

void Player::close_popups() {
  for (slot::Button p : {slot::but::result_panel, slot::but::item_panel, slot::but::skill_popup,
                         slot::but::emblem_panel, slot::but::inscription_panel, slot::but::farm_create_dialog,
                         slot::but::shop_panel, slot::but::crystal_panel, slot::but::reset_panel,
                         slot::but::sweep_dialog, slot::but::quit_confirm_panel})
    if (shown(p.n)) tap_slot(p.n);
  if (shown(slot::but::hero_detail_panel.n)) tap_slot(slot::but::hero_detail_close.n);
  if (shown(slot::but::lineup_panel.n)) tap_slot(slot::but::lineup_close.n);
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

void Player::summon() {
  if (z_.wupin_count(wupin_id::contract) < 10 && z_.wupin_count(wupin_id::summon_shard) < 2LL * z_.shangdian_data.zhaohuan_level + 2)
    return;
  tap_slot(slot::but::tab_summon.n);
  while (z_.wupin_count(wupin_id::summon_shard) >= 2LL * z_.shangdian_data.zhaohuan_level + 2 && shown(slot::but::summon_level_up.n)) {
    const int32_t before = z_.shangdian_data.zhaohuan_level;
    tap_slot(slot::but::summon_level_up.n);
    if (z_.shangdian_data.zhaohuan_level == before) break;
  }
  for (int guard = 0; guard < 50 && z_.wupin_count(wupin_id::contract) >= 10 && shown(slot::but::summon_ten.n); ++guard) {
    const int64_t before = z_.wupin_count(wupin_id::contract);
    tap_slot(slot::but::summon_ten.n);
    wait_seconds(6);  // the ten cards are revealed one by one
    if (z_.wupin_count(wupin_id::contract) == before) break;
  }
}

void Player::use_items() {
  bool any = false;
  for (int32_t w : kUsable) any = any || z_.wupin_count(w) > 0;
  if (!any) return;
  tap_slot(slot::but::tab_bag.n);
  if (shown(slot::but::bag_mode_items.n)) tap_slot(slot::but::bag_mode_items.n);
  for (int guard = 0; guard < 100; ++guard) {
    tap_slot(slot::but::bag_mode_items.n);  // drawn afresh: the view merges duplicate stacks
    int entry = -1;
    const auto& stacks = z_.wp_data.wupin_sz;
    for (size_t i = 0; i < stacks.size(); ++i)
      if (std::find(std::begin(kUsable), std::end(kUsable), stacks[i].wid) != std::end(kUsable) && stacks[i].count > 0) {
        entry = static_cast<int>(i);
        break;
      }
    if (entry < 0) break;
    const int32_t wid = stacks[entry].wid;
    const int64_t before = z_.wupin_count(wid);
    if (!tap_entry("list_button_wupin", entry) || !shown(slot::but::item_use.n)) break;
    tap_slot(slot::but::item_use.n);
    close_popups();
    if (kTrace) std::fprintf(stderr, "used item %d: %lld -> %lld\n", wid, static_cast<long long>(before),
                             static_cast<long long>(z_.wupin_count(wid)));
    if (z_.wupin_count(wid) == before) break;
  }
}

void Player::level_up() {
  if (!z_.juese_data) return;
  // The strongest six head the list; each is raised until a cost or the cap stops it.
  const int n = std::min<int>(6, static_cast<int>(z_.juese_data->juese_sz.size()));
  for (int i = 0; i < n; ++i) {
    if (!open_hero(i) || !shown(slot::but::level_up.n)) {
      close_popups();
      continue;
    }
    for (int guard = 0; guard < 400; ++guard) {
      const int32_t before = z_.juese_data->max_level;
      const int64_t gold = z_.wupin_count(wupin_id::gold), exp = z_.wupin_count(wupin_id::experience);
      tap_slot(slot::but::level_up.n);
      if (z_.wupin_count(wupin_id::gold) == gold && z_.wupin_count(wupin_id::experience) == exp && z_.juese_data->max_level == before) break;
    }
    close_popups();
  }
}

bool Player::open_hero(int i) {
  tap_slot(slot::but::tab_heroes.n);
  if (shown(slot::but::hero_tab_owned.n)) tap_slot(slot::but::hero_tab_owned.n);
  if (!tap_entry("list_button_juese", i)) return false;
  return shown(slot::but::hero_detail_panel.n);
}

void Player::star_up() {
  if (!z_.juese_data || z_.juese_data->juese_sz.size() < 8) return;
  const int n = std::min<int>(6, static_cast<int>(z_.juese_data->juese_sz.size()));
  for (int i = 0; i < n; ++i) {
    if (!open_hero(i)) {
      close_popups();
      continue;
    }
    tap_slot(slot::but::detail_page_star_up.n);
    const size_t owned = z_.juese_data->juese_sz.size();
    // Each slot's chooser lists its candidates; the first ones are taken up to the count asked.
    for (int s = 0; s < 3; ++s) {
      if (!tap_slot(slot::but::star_need(s).n) || !shown(slot::but::star_chooser_panel.n)) break;
      const int offered = std::min<int>(static_cast<int>(z_.p_juese_sz.size()), 50);
      for (int k = 0; k < offered && k < 3; ++k) tap_entry("list_button_shengxing_xz", k);
      tap_slot(slot::but::star_chooser_close.n);
    }
    tap_slot(slot::but::star_up.n);
    close_popups();
    if (z_.juese_data->juese_sz.size() == owned) continue;
    // Heroes were consumed: the list has moved, so begin again from the top next round.
    return;
  }
}

void Player::awaken_and_socket() {
  if (!z_.juese_data) return;
  const int n = std::min<int>(6, static_cast<int>(z_.juese_data->juese_sz.size()));
  for (int i = 0; i < n; ++i) {
    if (!open_hero(i)) {
      close_popups();
      continue;
    }
    tap_slot(slot::but::detail_page_awakening.n);
    if (!shown(slot::but::awaken_open.n)) {
      close_popups();
      continue;
    }
    for (int guard = 0; guard < 30; ++guard) {
      const int64_t stones = z_.wupin_count(wupin_id::awakening_stone);
      tap_slot(slot::but::awaken_open.n);
      if (shown(slot::but::awaken_once.n)) tap_slot(slot::but::awaken_once.n);
      if (shown(slot::but::awaken_confirm_panel.n)) tap_slot(slot::but::awaken_confirm_panel.n);
      if (z_.wupin_count(wupin_id::awakening_stone) == stones) break;
    }
    for (int s = 0; s < 4; ++s) {
      if (!tap_slot(slot::but::socket(s).n) || !shown(slot::but::socket_chooser_panel.n)) continue;
      // The chooser shows the emblems sorted best first; the best free one goes in.
      const auto& zb = z_.zhuangbei_data.zb_sz;
      for (size_t k = 0; k < zb.size() && k < z_.list_image_wenyao_sz.size(); ++k)
        if (zb[k].shiyong == -1) {
          tap_entry("list_image_wenyao_sz", static_cast<int>(k), 0);
          break;
        }
      if (shown(slot::but::socket_chooser_panel.n)) tap_slot(slot::but::socket_chooser_panel.n);
    }
    close_popups();
  }
}

void Player::merge_emblems() {
  if (z_.zhuangbei_data.zb_sz.size() < 5) return;
  tap_slot(slot::but::tab_bag.n);
  if (shown(slot::but::bag_mode_emblems.n)) tap_slot(slot::but::bag_mode_emblems.n);
  if (!shown(slot::but::merge_open.n)) return;
  tap_slot(slot::but::merge_open.n);
  for (int guard = 0; guard < 50 && shown(slot::but::merge_panel.n); ++guard) {
    const size_t before = z_.zhuangbei_data.zb_sz.size();
    tap_slot(slot::but::merge_fill.n);
    tap_slot(slot::but::merge_confirm.n);
    if (z_.zhuangbei_data.zb_sz.size() == before) break;
  }
  if (shown(slot::but::merge_panel.n)) tap_slot(slot::but::merge_close.n);
}

void Player::build_farm() {
  if (z_.wupin_count(wupin_id::building_stone) < 1 && z_.nongtian_sz.nongtian_sz.empty()) return;
  tap_slot(slot::but::tab_town.n);
  if (!shown(slot::but::town_menu_farm.n)) return;
  tap_slot(slot::but::town_menu_farm.n);
  for (int guard = 0; guard < 20 && z_.wupin_count(wupin_id::building_stone) >= 1; ++guard) {
    const size_t plots = z_.nongtian_sz.nongtian_sz.size();
    // Gold first, then experience in turn: levelling needs both.
    tap_slot(plots % 2 == 0 ? slot::but::farm_create_gold.n : slot::but::farm_create_exp.n);
    if (shown(slot::but::farm_create_confirm.n)) tap_slot(slot::but::farm_create_confirm.n);
    close_popups();
    if (z_.nongtian_sz.nongtian_sz.size() == plots) break;
  }
  if (shown(slot::but::farm_smart_upgrade.n)) tap_slot(slot::but::farm_smart_upgrade.n);
}

void Player::claim_achievements() {
  tap_slot(slot::but::tab_town.n);
  if (!shown(slot::but::town_menu_achievements.n)) return;
  tap_slot(slot::but::town_menu_achievements.n);
  for (size_t i = 0; i < z_.list_button_chengjiu_sz.size(); ++i)
    if (z_.list_button_chengjiu_sz[i]->effectively_interactable()) tap_entry("list_button_chengjiu_sz", static_cast<int>(i), 1);
  close_popups();
}

void Player::raise_inscriptions() {
  bool any = false;
  for (int k = 0; k < wupin_id::inscription_kinds; ++k) any = any || z_.wupin_count(wupin_id::inscription(k)) > 0;
  if (!any) return;
  tap_slot(slot::but::tab_town.n);
  if (!shown(slot::but::town_menu_inscriptions.n)) return;
  tap_slot(slot::but::town_menu_inscriptions.n);
  for (int k = 0; k < 5; ++k) {
    for (int guard = 0; guard < 20; ++guard) {
      const int32_t before = z_.nongtian_sz.mingwen[k];
      if (!tap_slot(slot::but::inscription(k).n) || !shown(slot::but::inscription_action.n)) break;
      tap_slot(slot::but::inscription_action.n);
      close_popups();
      if (z_.nongtian_sz.mingwen[k] == before) break;
    }
  }
}

bool Player::fight() {
  tap_slot(slot::but::tab_map.n);
  const ditu* d = z_.dangqian_ditu();
  if (!d || !z_.juese_data) return false;
  int node = -1;
  for (size_t i = 0; i < d->ditu_xj.size(); ++i)
    if (d->ditu_xj[i].battle == 1 && d->ditu_xj[i].geshu > 0) node = static_cast<int>(i);
  if (node < 0) return false;
  const int32_t clears = d->shuaxin_cs;
  const size_t map = static_cast<size_t>(z_.data.ditu_in);
  if (!tap_entry("list_button_ditu", node) || !shown(slot::but::lineup_panel.n)) return false;
  // The lineup chooser lists the strongest first: the six of them fight.
  tap_slot(slot::but::lineup_clear.n);
  const int n = std::min<int>(6, static_cast<int>(z_.juese_data->juese_sz.size()));
  for (int i = 0; i < n; ++i) tap_entry("list_button_juese_xz", i);
  tap_slot(slot::but::fight.n);
  for (int guard = 0; guard < 60 * lv::kTicksPerSecond * 5 && !shown(slot::but::result_panel.n); ++guard) host_.advance(1);
  const bool won = z_.data.ditu_sz[map].shuaxin_cs > clears ||
                   (z_.text(slot::txt::result_word) && z_.text(slot::txt::result_word)->text == "胜利");
  close_popups();
  return won;
}

void Player::move_on() {
  const ditu* d = z_.dangqian_ditu();
  if (!d) return;
  const int32_t next = z_.data.ditu_in + 1;
  if (next >= static_cast<int32_t>(z_.data.ditu_sz.size()) || d->id < 0 ||
      d->id >= static_cast<int32_t>(globe::ditu_gouzao_sz.size()))
    return;
  for (int k = 0; k < 4; ++k)
    if (globe::ditu_gouzao_sz[d->id].id_sz[k] == next) {
      tap_slot(slot::but::direction(k).n);
      return;
    }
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
    close_popups();
    collect_nodes();
    use_items();
    summon();
    star_up();
    level_up();
    merge_emblems();
    awaken_and_socket();
    build_farm();
    raise_inscriptions();
    claim_achievements();
    const bool won = fight();
    note_clears();
    if (!cleared_.empty() && cleared_.back().map >= limits.last_map) return true;
    if (won) {
      losses_in_a_row_ = 0;
      move_on();
    } else {
      ++losses_in_a_row_;
      tap_slot(slot::but::tab_map.n);
      wait_seconds(kWaitAfterLoss);
    }
  }
  return true;
}

}  // namespace autoplay
