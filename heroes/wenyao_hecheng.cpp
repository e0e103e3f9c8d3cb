// Emblems in the bag: reforging an emblem's skills and merging five loose
// emblems of one quality into one of the next.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "heroes/wenyao_guize.h"
#include "shell/zhuye.h"

namespace {

constexpr int32_t kChongzhuXiaohao = 3000;
constexpr int32_t kHechengShu = 5;

// A button armed by heibai shows the active picture.
bool armed(lv::Control* b) {
  // Readiness is read from the button's picture, so this name has to match the one heibai sets for
  // an active button.
  lv::Control* im = b ? b->image_child(0) : nullptr;
  return im && im->picture == "anniu2";
}

int32_t loose_of(const zhuangbei_data& d, int32_t q) {
  return static_cast<int32_t>(std::count_if(d.zb_sz.begin(), d.zb_sz.end(),
                                            [&](const zhuangbei& e) { return e.shiyong == -1 && e.pinzhi == q; }));
}

}  // namespace

void zhuye::chongzhu_wenyao() {
  auto& zb = zhuangbei_data.zb_sz;
  // wp_zb_int is a position in the emblem list, so it is checked against the current size before
  // the reference is taken.
  if (wp_zb_int < 0 || wp_zb_int >= static_cast<int32_t>(zb.size())) return;
  zhuangbei& e = zb[wp_zb_int];
  if (wupin_count(wupin_id::reforge_stone) < kChongzhuXiaohao) {
    text_dis_f("重铸石不够啊!");
    return;
  }
  if (e.pinzhi == 0) {
    text_dis_f("此文耀不能重铸");
    return;
  }
  // The new draw replaces the whole skill list, whatever its length was. Both refusals come
  // earlier, so a refused attempt costs no stones.
  e.jinneng = wenyao::chou_jineng(e.pinzhi, host.rng());
  wupin_jian(wupin_id::reforge_stone, kChongzhuXiaohao);
  JsonSaveLoadModule::SaveData(wp_data);
  JsonSaveLoadModule::SaveData(zhuangbei_data);
  // Opens the same entry again so that its details show the new skills.
  wupin_click(wp_zb_int);
  text_dis_f("重铸成功!");
}

// Puts the merge panel back to empty: child 3 of each slot is shown, child 2 with the emblem
// picture is hidden. With isz_int at 0 and the button greyed, hecheng_wenyao refuses until emblems
// are added again.
void zhuye::wenyaohecheng_dis() {
  for (int32_t k = 0; k < kHechengShu; ++k) {
    lv::Control* s = button(slot::but::merge_slot(k));
    if (!s) continue;
    panel_image_dis(s->image_child(3), 1);
    panel_image_dis(s->image_child(2), 0);
  }
  heibai(button(slot::but::merge_confirm), 0);
  wenyao_zt.isz_int = 0;
}

void zhuye::yijiantianjia() {
  wenyaohecheng_dis();
  // The top quality never merges: nothing may be made above it.
  int32_t found = -1;
  // The lowest quality with five loose emblems wins, as the loop stops at the first match.
  for (int32_t q = 0; q < wenyao::kTopQuality && found < 0; ++q)
    if (loose_of(zhuangbei_data, q) >= kHechengShu) found = q;
  int32_t pictures = 0;
  if (found >= 0) {
    wenyao_zt.isz_int = kHechengShu;
    wenyao_zt.iii_int = found;
    heibai(button(slot::but::merge_confirm), 1);
    pictures = kHechengShu;
  } else {
    heibai(button(slot::but::merge_confirm), 0);
    wenyao_zt.iii_int = 0;
    // No quality is complete, so the loose emblems of quality 0 are shown as a partial set. The
    // cap of four keeps the count below what a merge needs.
    wenyao_zt.isz_int = std::min(loose_of(zhuangbei_data, 0), kHechengShu - 1);
    pictures = wenyao_zt.isz_int;
  }
  for (int32_t k = 0; k < pictures; ++k) {
    lv::Control* s = button(slot::but::merge_slot(k));
    if (!s) continue;
    set_picture(s, 2, "wenyao" + std::to_string(wenyao_zt.iii_int));
    panel_image_dis(s->image_child(2), 1);
    panel_image_dis(s->image_child(3), 0);
  }
}

void zhuye::hecheng_wenyao() {
  if (!armed(button(slot::but::merge_confirm))) {
    text_dis_f("请先添加文耀!");
    return;
  }
  // The inputs are counted again: a socketing since the one-tap add may have taken one away.
  if (wenyao_zt.isz_int < kHechengShu || wenyao_zt.iii_int < 0 || wenyao_zt.iii_int >= wenyao::kTopQuality ||
      loose_of(zhuangbei_data, wenyao_zt.iii_int) < kHechengShu) {
    text_dis_f("文耀不够啊!");
    return;
  }
  auto& zb = zhuangbei_data.zb_sz;
  // The counter is captured by reference, so it holds even if the algorithm copies the predicate.
  // It stops the removal at five: of seven matching emblems, two stay.
  int32_t taken = 0;
  std::erase_if(zb, [&](const zhuangbei& e) {
    if (taken == kHechengShu || e.shiyong != -1 || e.pinzhi != wenyao_zt.iii_int) return false;
    ++taken;
    return true;
  });
  // The check above keeps iii_int below the top quality, so the result is at most quality 4.
  const int32_t p = wenyao_zt.iii_int + 1;
  zb.push_back({.style = 0, .pinzhi = p, .shiyong = -1, .jinneng = wenyao::chou_jineng(p, host.rng())});
  panel_dis(button(slot::but::emblem_panel), 0);
  text_dis_f("合成成功");
  // The merge changed positions and length of the emblem list, so the cards are rebuilt, and the
  // slots are cleared because their emblems are gone.
  zhuangbei_dis();
  wenyaohecheng_dis();
  JsonSaveLoadModule::SaveData(zhuangbei_data);
}
