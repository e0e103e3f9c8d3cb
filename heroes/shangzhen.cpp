// The lineup chooser opened from a map's battle node: forty hero cards and the six places.

#include "core/json_save_load_module.h"
#include "engine/format.h"
#include "heroes/juese_kapian.h"
#include "shell/zhuye.h"

namespace {

// The forty cards in rows of six about the container's centre, on the same columns as the six
// lineup places above them: six is the most that still leaves a row of five stars unshrunk.
lv::Vec3 kapian_weizhi(size_t j) {
  constexpr int kLie = 6;
  constexpr float kW = 164, kH = 172, kTop = 516;
  return {(static_cast<float>(j % kLie) - (kLie - 1) / 2.0f) * kW, kTop - static_cast<float>(j / kLie) * kH, 0};
}

}  // namespace

void zhuye::shangzhen_dis() {
  for (lv::Control* b : list_button_juese_xz) panel_dis(b, 0);
  if (!juese_data) return;
  auto& sz = juese_data->juese_sz;
  const auto& places = juese_data->shangzheng;
  // Level first, newest first among equal levels, whatever the stars.
  // Three-way comparisons rather than differences: a hostile save's extreme values must not overflow.
  const auto hou_da = [](int32_t a, int32_t b) { return (b > a) - (b < a); };
  lv::stable_sort(sz, [&](const juese& a, const juese& b) { return hou_da(a.id, b.id); });
  lv::stable_sort(sz, [&](const juese& a, const juese& b) { return hou_da(a.level, b.level); });
  for (size_t j = 0; j < sz.size() && j < list_button_juese_xz.size(); ++j) {
    lv::Control* card = list_button_juese_xz[j];
    tian_kapian(card, sz[j], 2, "Lv.");
    card->pos = kapian_weizhi(j);
    panel_dis(card, 1);
    const bool on = std::find(places.begin(), places.end(), sz[j].id) != places.end();
    panel_image_dis(card->image_child(5), on ? 1 : 0);
  }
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
}

void zhuye::shangzhen_click(int32_t sz) {
  if (!juese_data) return;
  const auto& heroes = juese_data->juese_sz;
  if (sz < 0 || sz >= static_cast<int32_t>(heroes.size()) || sz >= static_cast<int32_t>(list_button_juese_xz.size()))
    return;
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
