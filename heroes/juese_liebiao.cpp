// The hero tab: owned heroes (all or one class) and the gallery of every catalogue hero.

#include <algorithm>
#include <vector>

#include "catalogue/globe.h"
#include "engine/format.h"
#include "heroes/juese_kapian.h"
#include "shell/zhuye.h"

namespace {

constexpr int kLie = 5;        // cards per row
constexpr size_t kYe = 20;     // cards per page: four rows fill the list area
constexpr float kW = 194, kH = 234, kTop = 351;

// Card i, cloned from the template the first time a list is this long.
lv::Control* kapian(zhuye& z, size_t i) {
  while (z.list_button_juese.size() <= i) {
    lv::Control* tmpl = z.button(slot::but::hero_tab_card_template);
    lv::Control* box = z.container(slot::box::hero_cards);
    if (!tmpl || !box) return nullptr;
    z.list_button_juese.push_back(lv::instantiate(*tmpl, *box));
  }
  return z.list_button_juese[i];
}

// Only the current page of the first n cards stays shown, laid out in rows; the page line and
// the page buttons' looks follow.
void fenye(zhuye& z, size_t n) {
  const int32_t pages = static_cast<int32_t>(std::max<size_t>((n + kYe - 1) / kYe, 1));
  z.juese_ye_int = std::clamp(z.juese_ye_int, 0, pages - 1);
  for (size_t a = 0; a < n && a < z.list_button_juese.size(); ++a) {
    lv::Control* card = z.list_button_juese[a];
    const size_t k = a % kYe;
    card->pos = {(static_cast<float>(k % kLie) - (kLie - 1) / 2.0f) * kW, kTop - static_cast<float>(k / kLie) * kH, 0};
    if (a / kYe != static_cast<size_t>(z.juese_ye_int)) z.panel_dis(card, 0);
  }
  if (auto* t = z.text(slot::txt::hero_page)) t->text = std::to_string(z.juese_ye_int + 1) + "/" + std::to_string(pages);
  z.heibai(z.button(slot::but::hero_page_previous), z.juese_ye_int > 0 ? 1 : 0);
  z.heibai(z.button(slot::but::hero_page_next), z.juese_ye_int + 1 < pages ? 1 : 0);
}

void tian_yongyou(zhuye& z, const std::vector<juese>& sz) {
  z.juese_id_sz.clear();
  for (lv::Control* b : z.list_button_juese) z.panel_dis(b, 0);
  for (size_t a = 0; a < sz.size(); ++a) {
    lv::Control* card = kapian(z, a);
    if (!card) return;
    z.juese_id_sz.push_back(sz[a].id);
    tian_kapian(z, card, sz[a], 3, "Lv ");
    z.panel_dis(card, 1);
  }
}

int fanxiang(const juese& x, const juese& y) { return zhuye::Compare_juese(y, x); }

// The class filter in force takes the grey look of a current choice; the others stay selectable.
void shaixuan_kan(zhuye& z) {
  lv::Control* lan = z.image(slot::img::class_filters);
  if (!lan) return;
  std::vector<lv::Control*> anniu;
  for (int m = 0; m < 6; ++m)
    if (lv::Control* b = lan->button_child(m)) anniu.push_back(b);
  z.heibai_sz(anniu, z.chakan_int);
}

}  // namespace

void zhuye::juese_dis() {
  panel_image_dis(image(slot::img::owned_list_extra), 1);
  juese_chakan_int = 0;
  chakan_int = 0;
  shaixuan_kan(*this);
  if (!juese_data) {
    tian_yongyou(*this, {});
    fenye(*this, 0);
    return;
  }
  lv::stable_sort(juese_data->juese_sz, fanxiang);
  tian_yongyou(*this, juese_data->juese_sz);
  fenye(*this, juese_data->juese_sz.size());
  if (auto* t = text(slot::txt::hero_count)) t->text = "数量: " + std::to_string(juese_data->juese_sz.size()) + "/500";
}

void zhuye::juese_dis_all(int32_t sz) {
  if (juese_chakan_int == 1) return;
  if (sz != chakan_int) juese_ye_int = 0;
  chakan_int = sz;
  if (sz == 0) {
    juese_dis();
    return;
  }
  p_juese_sz.clear();
  if (juese_data)
    for (const juese& j : juese_data->juese_sz)
      if (juese_zhiye(j.jid) == sz - 1) p_juese_sz.push_back(j);
  lv::stable_sort(p_juese_sz, fanxiang);
  tian_yongyou(*this, p_juese_sz);
  fenye(*this, p_juese_sz.size());
  shaixuan_kan(*this);
}

void zhuye::juese_tujian() {
  panel_image_dis(image(slot::img::owned_list_extra), 0);
  juese_chakan_int = 1;
  for (lv::Control* b : list_button_juese) panel_dis(b, 0);
  const auto& cat = globe::juese_gouzao_sz;
  for (size_t j = 0; j < cat.size(); ++j) {
    lv::Control* card = kapian(*this, j);
    if (!card) break;
    set_picture(card, 1, "juese/" + std::to_string(j));
    set_text(card, 0, cat[j].name);
    set_text(card, 1, xingxing_color[4]);
    set_picture(card, 3, "zy" + std::to_string(cat[j].zhiye));
    panel_dis(card, 1);
  }
  fenye(*this, cat.size());
  if (auto* t = text(slot::txt::hero_count)) t->text = "数量: " + std::to_string(cat.size()) + "/15";
}

void zhuye::juese_fanye(int32_t d) {
  const int32_t ye = juese_ye_int + d;
  if (ye < 0) return;
  const size_t n = juese_chakan_int == 1 ? globe::juese_gouzao_sz.size() : juese_id_sz.size();
  if (static_cast<size_t>(ye) * kYe >= n) return;
  juese_ye_int = ye;
  for (size_t a = 0; a < n && a < list_button_juese.size(); ++a) panel_dis(list_button_juese[a], 1);
  fenye(*this, n);
}

void zhuye::juese_yongyou_anniu() {
  if (juese_chakan_int == 0) return;
  juese_ye_int = 0;
  juese_dis();
  heibai(button(slot::but::hero_tab_gallery), 1);
  heibai(button(slot::but::hero_tab_owned), 0);
}

void zhuye::juese_tujian_anniu() {
  if (juese_chakan_int == 1) return;
  juese_ye_int = 0;
  juese_tujian();
  heibai(button(slot::but::hero_tab_gallery), 0);
  heibai(button(slot::but::hero_tab_owned), 1);
}
