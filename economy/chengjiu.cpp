// Achievements: repeatable goals in tiers, each claimed tier paying the entry's reward.

#include <algorithm>
#include <limits>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

namespace {

constexpr float kHangGao = 204;  // row pitch of the achievement list

// The search resumes after the inserted text, so a replacement containing the pattern is not
// replaced again. The pattern must not be empty: that matches everywhere and the loop would not
// end.
void replace_all(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

}  // namespace

// Progress is tied to the entry's position in the catalogue. An entry without a case here stays at
// 0 and cannot reach a positive goal.
int64_t zhuye::chengjiu_jindu(int32_t i) {
  switch (i) {
    case 0: return tima_data.time;
    case 1: return juese_data ? juese_data->max_level : 0;
    case 2: return re_max_ditu();
    default: return 0;
  }
}

// Goal of the next unclaimed tier: a step of 100 with tier 3 next gives 300. The index is not
// checked here, so callers do that first.
int64_t zhuye::chengjiu_mubiao(int32_t i) const {
  return static_cast<int64_t>(globe::list_chengjiu[i].mubiao_sz) * nongtian_sz.chengjiu_sz[i];
}

bool zhuye::chengjiu_heibai(int32_t i) {
  if (i < 0 || i >= static_cast<int32_t>(globe::list_chengjiu.size()) ||
      i >= static_cast<int32_t>(nongtian_sz.chengjiu_sz.size()))
    return false;
  // A step of 0 would be reached forever.
  if (globe::list_chengjiu[i].mubiao_sz <= 0) return false;
  return chengjiu_jindu(i) >= chengjiu_mubiao(i);
}

// Hides every row and clears its claimable mark, then shows those that have a catalogue entry, a
// button and a saved tier. The marks set here decide which rows chengjiu_click accepts.
void zhuye::chengjiu_dis() {
  for (lv::Control* r : list_button_chengjiu_sz) panel_dis(r, 0);
  chengjiu_zt.chengjiu_liang.assign(list_button_chengjiu_sz.size(), false);
  const size_t n = std::min({globe::list_chengjiu.size(), list_button_chengjiu_sz.size(), nongtian_sz.chengjiu_sz.size()});
  for (size_t i = 0; i < n; ++i) {
    const chengjiu& c = globe::list_chengjiu[i];
    const int32_t k = static_cast<int32_t>(i);
    lv::Control* r = list_button_chengjiu_sz[i];
    // The first row's centre lies half a pitch below the top edge: in a box 1000 high the rows sit
    // at 398, 194, -10.
    if (lv::Control* box = r->parent()) r->pos = {0, box->h / 2 - kHangGao / 2 - static_cast<float>(i) * kHangGao, 0};
    const std::string t = std::to_string(chengjiu_mubiao(k));
    set_text(r, 0, c.name);
    std::string m = c.miaoshu;
    replace_all(m, "[变量]", t);
    set_text(r, 1, m);
    const std::string pic = c.gain_wid >= 0 && c.gain_wid < static_cast<int32_t>(globe::wupin_gouzao_sz.size())
                                ? globe::wupin_gouzao_sz[c.gain_wid].pic
                                : "";
    set_picture(r, 4, pic);
    set_picture(r, 6, pic);
    set_text(r, 3, std::to_string(c.gain_sz));
    set_text(r, 4, std::to_string(c.gain_sz));
    panel_dis(r, 1);
    chengjiu_zt.chengjiu_liang[i] = chengjiu_heibai(k);
    heibai(r->button_child(1), chengjiu_zt.chengjiu_liang[i] ? 1 : 0);
    set_text(r, 5, std::to_string(chengjiu_jindu(k)) + "/" + t);
  }
  liebiao_gundong(container(slot::box::achievements), false);
}

void zhuye::chengjiu_click(int32_t i) {
  // A row takes a claim only when it was drawn claimable.
  if (i < 0 || i >= static_cast<int32_t>(chengjiu_zt.chengjiu_liang.size()) || !chengjiu_zt.chengjiu_liang[i]) return;
  const chengjiu& c = globe::list_chengjiu[i];
  int32_t& next = nongtian_sz.chengjiu_sz[i];
  // Every reached tier at once: tiers up to progress / step are reached, from `next` on.
  int64_t k = 0;
  // Checked again against current progress; if the goal is no longer met, k stays 0 and nothing is
  // paid.
  if (chengjiu_heibai(i)) {
    const int64_t reached = chengjiu_jindu(i) / c.mubiao_sz;
    // Capped one below the 32-bit maximum so that top + 1 still fits the saved tier.
    const int64_t top = std::min<int64_t>(reached, std::numeric_limits<int32_t>::max() - 1);
    // With progress 750, step 100 and tier 3 next, tiers 3 to 7 are paid: k is 5 and the next tier
    // becomes 8.
    k = top - next + 1;
    next = static_cast<int32_t>(top + 1);
  }
  const int64_t gain = k * c.gain_sz;
  add_wupin(c.gain_wid, gain);
  // Redrawn after the tier has moved on, which renews the claimable marks.
  chengjiu_dis();
  const std::string name = c.gain_wid >= 0 && c.gain_wid < static_cast<int32_t>(globe::wupin_gouzao_sz.size())
                               ? globe::wupin_gouzao_sz[c.gain_wid].name
                               : "";
  text_dis_f("获得:" + name + "x" + std::to_string(gain));
  // Reward and tier live in separate records, so both are saved; with only one written, a reload
  // could lose the reward or offer it again.
  JsonSaveLoadModule::SaveData(wp_data);
  JsonSaveLoadModule::SaveData(nongtian_sz);
}
