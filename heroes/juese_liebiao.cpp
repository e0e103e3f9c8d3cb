// The hero tab: owned heroes (all or one class) and the gallery of every catalogue hero.

#include "catalogue/globe.h"
#include "engine/format.h"
#include "heroes/juese_kapian.h"
#include "shell/zhuye.h"

namespace {

constexpr int kLie = 4;  // cards per row

// Card i, cloned from the template the first time a list is this long; laid out in rows.
lv::Control* kapian(zhuye& z, size_t i) {
  while (z.list_button_juese.size() <= i) {
    lv::Control* tmpl = z.button(15);
    lv::Control* box = z.container(3);
    if (!tmpl || !box) return nullptr;
    const int n = static_cast<int>(z.list_button_juese.size());
    lv::Control* c = lv::instantiate(*tmpl, *box);
    const float dx = tmpl->w + 16, dy = tmpl->h + 16;
    c->pos = {(n % kLie - (kLie - 1) / 2.0f) * dx, box->h / 2 - tmpl->h / 2 - 10 - (n / kLie) * dy, 0};
    z.list_button_juese.push_back(c);
  }
  return z.list_button_juese[i];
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

}  // namespace

void zhuye::juese_dis() {
  panel_image_dis(image(18), 1);
  juese_chakan_int = 0;
  chakan_int = 0;
  if (!juese_data) {
    tian_yongyou(*this, {});
    return;
  }
  lv::stable_sort(juese_data->juese_sz, fanxiang);
  tian_yongyou(*this, juese_data->juese_sz);
  if (auto* t = text(20)) t->text = "数量: " + std::to_string(juese_data->juese_sz.size()) + "/500";
}

void zhuye::juese_dis_all(int32_t sz) {
  if (juese_chakan_int == 1) return;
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
}

void zhuye::juese_tujian() {
  panel_image_dis(image(18), 0);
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
  if (auto* t = text(20)) t->text = "数量: " + std::to_string(cat.size()) + "/15";
}

void zhuye::juese_yongyou_anniu() {
  if (juese_chakan_int == 0) return;
  juese_dis();
  heibai(button(91), 1);
  heibai(button(90), 0);
}

void zhuye::juese_tujian_anniu() {
  if (juese_chakan_int == 1) return;
  juese_tujian();
  heibai(button(91), 0);
  heibai(button(90), 1);
}
