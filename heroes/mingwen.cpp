// Inscriptions: five account-wide bonuses, inlaid once with their item and then raised level by
// level, each level adding flat amounts to two basic attributes of every heroine.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "core/record_rules.h"
#include "shell/zhuye.h"
#include "heroes/xingxing.h"

namespace {

constexpr int32_t kMingwen = wupin_id::inscription_kinds;

// The level indexes the bonus and cost tables, so a saved value outside 0 to kMingwenDing is
// brought into range before use.
int32_t dengji(const nongtian_data& d, int32_t i) { return std::clamp(d.mingwen[i], 0, kMingwenDing); }

// Bonus of attribute a at level L.
int32_t jiacheng(int32_t a, int32_t L) { return globe::xishu[a] * globe::mingwen_xx_sx[L] / 2; }

// Null stands for an id outside the item catalogue; callers then use an empty picture or name.
const wupin_gouzao* wupin_of(int32_t wid) {
  const auto& sz = globe::wupin_gouzao_sz;
  return wid >= 0 && wid < static_cast<int32_t>(sz.size()) ? &sz[wid] : nullptr;
}

}  // namespace

void zhuye::mingwen_dis() {
  std::array<int32_t, 4> total{};
  for (int32_t i = 0; i < kMingwen; ++i) {
    const int32_t L = dengji(nongtian_sz, i);
    lv::Control* b = button(slot::but::inscription(i));
    if (L > 0) {
      const wupin_gouzao* w = wupin_of(wupin_id::inscription(i));
      set_picture(b, 0, w ? w->pic : "");
      // Level 0 means not inlaid, so level 1 takes the first star entry, index 0.
      set_text(b, 0, xingxing_color[L - 1]);
      // The table names the two attributes this kind raises, and kinds that share an attribute add
      // up in the same total.
      for (int32_t a : globe::mingwen_sx_fl[i]) total[a] += jiacheng(a, L);
    } else {
      set_picture(b, 0, "mw" + std::to_string(i) + "h");
      set_text(b, 0, "");
    }
  }
  for (int32_t a = 0; a < 4; ++a)
    set_text(text(slot::txt::inscription_total(a)), 0, globe::xishu_str[a] + ":+" + std::to_string(total[a]));
}

void zhuye::mingwen_click(int32_t sz) {
  if (sz < 0 || sz >= kMingwen) return;
  // mingwen_send takes no argument and acts on the kind remembered here.
  mingwen_zt.mingwen_int = sz;
  const int32_t L = dengji(nongtian_sz, sz);
  const int32_t wid = wupin_id::inscription(sz);
  const wupin_gouzao* w = wupin_of(wid);
  lv::Control* p = button(slot::but::inscription_panel);
  // At the top level there is no next step, so both reads of the cost table below are skipped when
  // this is set.
  const bool top = L >= kMingwenDing;
  const int64_t n = wupin_count(wid);
  set_text(p, 1, top ? std::to_string(n) : std::to_string(n) + "/" + std::to_string(globe::mingwen_sx_need[L]));
  // Gold while the next step can be paid, red while it cannot.
  if (lv::Control* t = p ? p->text_child(1) : nullptr)
    t->color = top || n >= globe::mingwen_sx_need[L] ? lv::Color{1, 201 / 255.0f, 74 / 255.0f, 1}
                                                     : lv::Color{1, 107 / 255.0f, 107 / 255.0f, 1};
  const std::string action = top ? "已满级" : L == 0 ? "镶嵌" : "升星";
  set_text(p, 0, (w ? w->name : "") + action);
  set_text(button(slot::but::inscription_action), 0, action);
  set_picture(p, 2, w ? w->pic : "");
  const auto& attrs = globe::mingwen_sx_fl[sz];
  // The two lines show the bonus at the current level, not the one the next step would bring.
  for (int k = 0; k < 2; ++k)
    set_text(p, 3 + k, globe::xishu_str[attrs[k]] + ":+" + std::to_string(jiacheng(attrs[k], L)));
  panel_dis(p, 1);
}

void zhuye::mingwen_send() {
  // The remembered kind is clamped before it is used as an index, then level and item count are
  // read afresh rather than taken from what the panel showed.
  const int32_t i = std::clamp(mingwen_zt.mingwen_int, 0, kMingwen - 1);
  const int32_t L = dengji(nongtian_sz, i);
  if (L >= kMingwenDing) {
    text_dis_f("此铭文已满级");
    return;
  }
  const int32_t need = globe::mingwen_sx_need[L];
  if (wupin_count(wupin_id::inscription(i)) < need) {
    text_dis_f("此铭文不够啊");
    return;
  }
  // The new level builds on the clamped value, so a saved level below zero becomes 1.
  nongtian_sz.mingwen[i] = L + 1;
  wupin_jian(wupin_id::inscription(i), need);
  panel_dis(button(slot::but::inscription_panel), 0);
  // The grid is redrawn after the raise so that its stars and totals include the new level. Items
  // and levels sit in separate records, hence the two saves.
  mingwen_dis();
  JsonSaveLoadModule::SaveData(wp_data);
  JsonSaveLoadModule::SaveData(nongtian_sz);
}
