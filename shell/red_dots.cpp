/*
 * Decides which buttons show their red dot, the last image of a button, from the bag, the
 * inscription levels, the achievements and the first shop offer. chushihua_red first works out the
 * conditions as flags, then applies them through ren_dis; the summon and town tabs combine the
 * flags of the buttons under them. chushihua_yanse hides the summon and town dots without looking
 * at any record.
 */
#include <map>

#include "catalogue/globe.h"
#include "core/record_rules.h"
#include "shell/zhuye.h"

void zhuye::chushihua_red() {
  const auto& stacks = wp_data.wupin_sz;
  // With no stacks at all every dot stays as it was, the achievement and shop ones included.
  if (stacks.empty()) return;
  // A dot is only updated when a stack it depends on is present; the last stack of an id counts.
  std::map<int32_t, int64_t> held;
  for (const auto& w : stacks) held[w.wid] = w.count;
  auto has = [&](int32_t wid) { return held.count(wid) > 0; };
  // Asks has() first because held[wid] would insert a missing id, and has() would then report it
  // as present.
  auto c = [&](int32_t wid) { return has(wid) ? held[wid] : 0; };
  namespace w = wupin_id;

  const bool K = c(w::contract) >= 10;
  // At zhaohuan_level 3 this needs 2 * 3 + 2 = 8 shards.
  const bool S = c(w::summon_shard) >= 2 * static_cast<int64_t>(shangdian_data.zhaohuan_level) + 2;
  const bool B = c(w::building_stone) >= 1;
  std::array<bool, 5> I{};
  bool any_I = false, any_I_stack = false;
  for (int k = 0; k < w::inscription_kinds; ++k) {
    const int32_t level = nongtian_sz.mingwen[k];
    // A negative level fails too, so the && below never reaches the cost table with it.
    const bool raisable = level >= 0 && level < kMingwenDing;  // the top level has nothing to raise
    I[k] = raisable && c(w::inscription(k)) >= globe::mingwen_sx_need[raisable ? level : 0];
    any_I = any_I || I[k];
    any_I_stack = any_I_stack || has(w::inscription(k));
  }
  const bool A = chengjiu_heibai(0) || chengjiu_heibai(1) || chengjiu_heibai(2);
  const bool F = !shangdian_data.sp_sz.empty() && shangdian_data.sp_sz[0].shuliang != 0;
  const bool U = c(w::harvest_pack) >= 1 || c(w::crystal_bag) >= 1 || c(w::farm_stone) >= 1;

  using namespace slot;
  if (has(w::contract)) ren_dis(button(but::summon_ten), K);
  if (has(w::summon_shard)) ren_dis(button(but::summon_level_up), S);
  if (has(w::contract) || has(w::summon_shard)) ren_dis(button(but::tab_summon), K || S);
  if (has(w::building_stone))
    for (Button b : {but::town_menu_farm, but::farm_create_gold, but::farm_create_exp}) ren_dis(button(b), B);
  for (int k = 0; k < w::inscription_kinds; ++k)
    if (has(w::inscription(k))) ren_dis(button(but::inscription(k)), I[k]);
  if (any_I_stack) ren_dis(button(but::town_menu_inscriptions), any_I);
  ren_dis(button(but::town_menu_achievements), A);
  // No stack check here: absent stones count as 0, so this can also put the dot out.
  ren_dis(button(but::tab_town), B || any_I || A);
  ren_dis(button(but::shop_open), F);
  if (!list_button_shangdian.empty()) ren_dis(list_button_shangdian[0], F);
  if (has(w::harvest_pack) || has(w::crystal_bag) || has(w::farm_stone)) ren_dis(button(but::tab_bag), U);
}

void zhuye::chushihua_yanse() {
  using namespace slot::but;
  for (slot::Button b : {tab_summon, summon_ten, summon_level_up, town_menu_inscriptions, tab_town, town_menu_farm,
                         farm_create_gold, farm_create_exp, inscription_0, inscription_1, inscription_2, inscription_3,
                         inscription_4, town_menu_achievements})
    ren_dis(button(b), 0);
}
