// The lineup chooser opened from a map's battle node: a card for every owned heroine, in rows of six
// on the same columns as the six lineup places above them, and the places.

#include <algorithm>

#include "battle/zhandou.h"
#include "core/json_save_load_module.h"
#include "engine/format.h"
#include "heroes/juese_kapian.h"
#include "shell/zhuye.h"

void zhuye::shangzhen_dis() {
  if (!juese_data) {
    liebiao_tian(slot::box::lineup_cards, 0);
    return;
  }
  auto& sz = juese_data->juese_sz;
  const auto& places = juese_data->shangzheng;
  // Level first, newest first among equal levels, whatever the stars.
  // Three-way comparisons rather than differences: a hostile save's extreme values must not overflow.
  const auto hou_da = [](int32_t a, int32_t b) { return (b > a) - (b < a); };
  lv::stable_sort(sz, [&](const juese& a, const juese& b) { return hou_da(a.id, b.id); });
  lv::stable_sort(sz, [&](const juese& a, const juese& b) { return hou_da(a.level, b.level); });
  liebiao_tian(slot::box::lineup_cards, sz.size());
  for (int k = 0; k < 6; ++k)
    if (lv::Control* f = image(slot::img::lineup_place(k))) panel_image_dis(f->image_child(4), 1);
  for (int k = 0; k < 6; ++k) {
    if (places[k] == -1) continue;
    const juese* j = shangzhen_juese(places[k]);
    lv::Control* f = image(slot::img::lineup_place(k));
    if (!j || !f) continue;
    tian_kapian(f, *j, 2, "Lv.");
    panel_image_dis(f->image_child(4), 0);
  }
  panel_dis(button(slot::but::lineup_panel), 1);
  // The fight opens the battle screen, which ends in its result.
  const zhandou_shitu& jm = zhandou_kongjian();
  host.prepare({jm.bat_image ? jm.bat_image : image(slot::img::battle_screen), button(slot::but::result_panel)});
}

void zhuye::shangzhen_tian(lv::Control& card, size_t i) {
  if (!juese_data || i >= juese_data->juese_sz.size()) return;
  const juese& j = juese_data->juese_sz[i];
  tian_kapian(&card, j, 2, "Lv.");
  const auto& places = juese_data->shangzheng;
  panel_image_dis(card.image_child(5), std::find(places.begin(), places.end(), j.id) != places.end() ? 1 : 0);
}

void zhuye::shangzhen_click(int32_t sz) {
  if (!juese_data) return;
  const auto& heroes = juese_data->juese_sz;
  if (sz < 0 || sz >= static_cast<int32_t>(heroes.size())) return;
  const int32_t id = heroes[sz].id;
  auto& places = juese_data->shangzheng;
  auto at = std::find(places.begin(), places.end(), id);
  if (at == places.end()) {
    at = std::find(places.begin(), places.end(), -1);
    if (at == places.end()) {
      text_dis_f("上阵满了啊");
      return;
    }
    *at = id;
  } else {
    *at = -1;
  }
  shangzhen_dis();
  JsonSaveLoadModule::SaveData(*juese_data);
}

void zhuye::qingkong_shangzhen() {
  if (!juese_data) return;
  juese_data->shangzheng.fill(-1);
  shangzhen_dis();
  JsonSaveLoadModule::SaveData(*juese_data);
}
