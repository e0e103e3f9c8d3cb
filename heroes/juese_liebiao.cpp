// The hero tab: owned heroes (all or one class) and the gallery of every catalogue hero, as one
// scrolled grid of cards.

#include <algorithm>
#include <vector>

#include "catalogue/globe.h"
#include "engine/format.h"
#include "engine/scroll_view.h"
#include "heroes/juese_kapian.h"
#include "shell/zhuye.h"

namespace {

constexpr int kLie = 5;  // cards per row
constexpr float kW = 194, kH = 234;

// Card i, cloned from the template the first time a list is this long, and wired to open the
// hero on it.
lv::Control* kapian(zhuye& z, size_t i) {
  while (z.list_button_juese.size() <= i) {
    lv::Control* tmpl = z.button(slot::but::hero_tab_card_template);
    lv::Control* box = z.container(slot::box::hero_cards);
    if (!tmpl || !box) return nullptr;
    lv::Control* c = lv::instantiate(*tmpl, *box);
    const auto k = static_cast<int32_t>(z.list_button_juese.size());
    c->on_click([&z, k] { z.juese_click(k); });
    z.list_button_juese.push_back(c);
  }
  return z.list_button_juese[i];
}

// Card a's place: rows of five from the top edge of the scrolled list down.
void paiban(zhuye& z, size_t a) {
  lv::Control* box = z.container(slot::box::hero_cards);
  lv::Control* view = box ? box->parent() : nullptr;
  const float top = (view ? view->h / 2 : 0) - kH / 2 - 8;
  z.list_button_juese[a]->pos = {(static_cast<float>(a % kLie) - (kLie - 1) / 2.0f) * kW,
                                 top - static_cast<float>(a / kLie) * kH, 0};
}

// A list that has become shorter must not stay scrolled past its new end.
void jiaozheng(zhuye& z) {
  lv::Control* box = z.container(slot::box::hero_cards);
  if (lv::Control* view = lv::scroll_view_of(box)) lv::scroll_to(*view, box->pos.y);
}

void tian_yongyou(zhuye& z, const std::vector<juese>& sz) {
  z.juese_id_sz.clear();
  for (lv::Control* b : z.list_button_juese) z.panel_dis(b, 0);
  for (size_t a = 0; a < sz.size(); ++a) {
    lv::Control* card = kapian(z, a);
    if (!card) return;
    z.juese_id_sz.push_back(sz[a].id);
    tian_kapian(z, card, sz[a], 3, "Lv ");
    paiban(z, a);
    z.panel_dis(card, 1);
  }
  jiaozheng(z);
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

void zhuye::juese_lie_dingbu() {
  if (lv::Control* box = container(slot::box::hero_cards)) box->pos.y = 0;
}

void zhuye::juese_dis() {
  panel_image_dis(image(slot::img::owned_list_extra), 1);
  juese_chakan_int = 0;
  chakan_int = 0;
  shaixuan_kan(*this);
  if (!juese_data) {
    tian_yongyou(*this, {});
    return;
  }
  lv::stable_sort(juese_data->juese_sz, fanxiang);
  tian_yongyou(*this, juese_data->juese_sz);
  if (auto* t = text(slot::txt::hero_count)) t->text = "数量: " + std::to_string(juese_data->juese_sz.size()) + "/500";
}

void zhuye::juese_dis_all(int32_t sz) {
  if (juese_chakan_int == 1) return;
  if (sz != chakan_int) juese_lie_dingbu();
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
    paiban(*this, j);
    panel_dis(card, 1);
  }
  jiaozheng(*this);
  if (auto* t = text(slot::txt::hero_count)) t->text = "数量: " + std::to_string(cat.size()) + "/15";
}

void zhuye::juese_yongyou_anniu() {
  if (juese_chakan_int == 0) return;
  juese_lie_dingbu();
  juese_dis();
  heibai(button(slot::but::hero_tab_gallery), 1);
  heibai(button(slot::but::hero_tab_owned), 0);
}

void zhuye::juese_tujian_anniu() {
  if (juese_chakan_int == 1) return;
  juese_lie_dingbu();
  juese_tujian();
  heibai(button(slot::but::hero_tab_gallery), 0);
  heibai(button(slot::but::hero_tab_owned), 1);
}
