// The altar: surplus heroines of four or five stars are sacrificed for soul crystals.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "heroes/juese_kapian.h"
#include "shell/zhuye.h"

namespace {

constexpr int32_t kJitanXingDing = 4;  // only heroines up to this star index are offered
constexpr size_t kPiliang = 15;  // one automatic pick

// Two heroines at index 3 and one at index 4 bring 30 + 30 + 150 = 210; other indexes bring 0.
int32_t jiangli(int32_t xingxing) { return xingxing == 3 ? 30 : xingxing == 4 ? 150 : 0; }

bool shangzhen(const juese_data& d, int32_t id) {
  return std::find(d.shangzheng.begin(), d.shangzheng.end(), id) != d.shangzheng.end();
}

bool xuanzhong(int32_t id) {
  const auto& sz = globe::jitan_xz_sz;
  return std::find(sz.begin(), sz.end(), id) != sz.end();
}

}  // namespace

// Rebuilds the altar's own copy of the roster without the lineup. Card i is entry i of that copy,
// so the sort must come before the cards are filled. Entries past the offered count stay in the
// copy without a card.
void zhuye::jitan_dis() {
  jitan_zt.juese_jt.clear();
  if (juese_data)
    for (const juese& j : juese_data->juese_sz)
      if (!shangzhen(*juese_data, j.id)) jitan_zt.juese_jt.push_back(j);
  std::stable_sort(jitan_zt.juese_jt.begin(), jitan_zt.juese_jt.end(),
                   [](const juese& a, const juese& b) { return a.xingxing < b.xingxing; });

  // Sorted by stars, so those that may be offered come first.
  const auto offered = std::find_if(jitan_zt.juese_jt.begin(), jitan_zt.juese_jt.end(),
                                    [](const juese& j) { return j.xingxing > kJitanXingDing; }) - jitan_zt.juese_jt.begin();
  liebiao_tian(slot::box::altar_cards, static_cast<size_t>(offered));
  panel_text_dis(text(slot::txt::altar_empty), offered == 0 ? 1 : 0);
  liebiao_gundong(container(slot::box::altar_cards), false);  // a sacrifice may have shortened it
}

void zhuye::jitan_tian(lv::Control& card, size_t i) {
  if (i >= jitan_zt.juese_jt.size()) return;
  tian_kapian(&card, jitan_zt.juese_jt[i], 2, "Lv.");
  panel_image_dis(card.image_child(5), xuanzhong(jitan_zt.juese_jt[i].id) ? 1 : 0);
}

// Toggles one heroine. The selection holds ids, not positions, so it survives the rebuild that
// follows.
void zhuye::jitan_click(int32_t sz) {
  if (sz < 0 || sz >= static_cast<int32_t>(jitan_zt.juese_jt.size())) return;
  auto& sel = globe::jitan_xz_sz;
  const int32_t id = jitan_zt.juese_jt[sz].id;
  if (auto it = std::find(sel.begin(), sel.end(), id); it != sel.end())
    sel.erase(it);
  else
    sel.push_back(id);
  jitan_dis();
}

// Replaces the selection with up to 15 heroines of the lowest star index present, which the sort
// put at the front. With 6 at index 3 and 10 at index 4 it picks just the 6; with 20 at index 3 it
// picks 15.
void zhuye::jitan_xz() {
  if (jitan_zt.juese_jt.empty()) return;
  const int32_t x0 = jitan_zt.juese_jt.front().xingxing;
  auto& sel = globe::jitan_xz_sz;
  sel.clear();
  for (size_t j = 0; j < std::min(jitan_zt.juese_jt.size(), kPiliang); ++j)
    if (jitan_zt.juese_jt[j].xingxing == x0 && x0 <= kJitanXingDing) sel.push_back(jitan_zt.juese_jt[j].id);
  jitan_dis();
}

void zhuye::jitan_cs() {
  auto& sel = globe::jitan_xz_sz;
  if (sel.empty() || !juese_data) return;
  int64_t t = 0;
  auto& sz = juese_data->juese_sz;
  // Each id is looked up again in the real roster, because the altar list is a copy and every
  // erase shifts positions.
  for (int32_t id : sel) {
    // A heroine put in the lineup since she was picked stays.
    if (shangzhen(*juese_data, id)) continue;
    auto it = std::find_if(sz.begin(), sz.end(), [&](const juese& j) { return j.id == id; });
    // The star limit is checked again here, since a click accepts any index within the copy,
    // offered or not.
    if (it == sz.end() || it->xingxing > kJitanXingDing) continue;
    // The reward is read before the erase, which invalidates the iterator.
    t += jiangli(it->xingxing);
    sz.erase(it);
  }
  add_wupin(wupin_id::soul_crystal, t);
  // Cleared before the redraw so that no sacrificed id stays selected.
  sel.clear();
  jitan_dis();
  // Roster and bag are both saved, as the heroines leave one and the crystals enter the other.
  JsonSaveLoadModule::SaveData(*juese_data);
  JsonSaveLoadModule::SaveData(wp_data);
  text_dis_f("获得魂晶+" + std::to_string(t));
}
