// The hero tab: owned heroes (all or one class) and the gallery of every catalogue hero, as one
// scrolled grid of cards.

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "catalogue/globe.h"
#include "engine/format.h"
#include "engine/scroll_view.h"
#include "heroes/juese_kapian.h"
#include "shell/zhuye.h"
#include "heroes/xingxing.h"

namespace {

constexpr int32_t kTujian = 6;  // what the list shows: 0..5 the owned heroes (all or one class), 6 the gallery

bool yongyou(const zhuye& z, size_t jid) {
  if (!z.juese_data) return false;
  for (const juese& j : z.juese_data->juese_sz)
    if (static_cast<size_t>(j.jid) == jid) return true;
  return false;
}

// The gallery marks the heroines the player owns.
void yongyou_dis(zhuye& z, lv::Control& card, bool on) { z.panel_image_dis(card.find("yongyou"), on ? 1 : 0); }

// A list that has become shorter must not stay scrolled past its new end.
void jiaozheng(zhuye& z) {
  lv::Control* box = z.container(slot::box::hero_cards);
  if (lv::Control* view = lv::scroll_view_of(box)) lv::scroll_to(*view, box->pos.y);
}

bool yiyang(const std::vector<juese>& a, const std::vector<juese>& b) {
  // Heroes are plain numbers without padding, so equal bytes are equal heroes.
  static_assert(std::has_unique_object_representations_v<juese>);
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(juese)) == 0);
}

// The list shows `sz` the `moshi` way. Cards are bound afresh only when that differs from what
// they show (`same`: the caller knows it does not): an opening with nothing changed costs what is
// in sight, not the roster.
void tian_yongyou(zhuye& z, int32_t moshi, const std::vector<juese>& sz, bool same = false) {
  if (!same && (moshi != z.juese_lie_zt.juese_lie_moshi || !yiyang(sz, z.juese_lie_zt.juese_lie_sz))) {
    z.juese_lie_zt.juese_lie_moshi = moshi;
    z.juese_lie_zt.juese_lie_sz = sz;
    z.juese_id_sz.clear();
    for (const juese& j : sz) z.juese_id_sz.push_back(j.id);
    z.liebiao_tian(slot::box::hero_cards, sz.size());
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
    tian_yongyou(*this, 0, {});
    return;
  }
  // The roster as the list last showed it is in order already; anything changed since (a level,
  // a star, a new or a lost hero, another screen's order) sorts it again.
  auto& sz = juese_data->juese_sz;
  const bool same = juese_lie_zt.juese_lie_moshi == 0 && yiyang(sz, juese_lie_zt.juese_lie_sz);
  if (!same) lv::stable_sort(sz, fanxiang);
  tian_yongyou(*this, 0, sz, same);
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
  tian_yongyou(*this, sz, p_juese_sz);
  shaixuan_kan(*this);
}

void zhuye::juese_tujian() {
  panel_image_dis(image(slot::img::owned_list_extra), 0);
  juese_chakan_int = 1;
  // Always bound afresh: the owned marks follow a heroine just bought here.
  {
    juese_lie_zt.juese_lie_moshi = kTujian;
    juese_lie_zt.juese_lie_sz.clear();
    liebiao_tian(slot::box::hero_cards, globe::juese_gouzao_sz.size());
  }
  jiaozheng(*this);
  if (auto* t = text(slot::txt::hero_count))
    t->text = "数量: " + std::to_string(globe::juese_gouzao_sz.size()) + "/15";
}

void zhuye::juese_lie_tian(lv::Control& card, size_t i) {
  if (juese_lie_zt.juese_lie_moshi == kTujian) {
    const auto& cat = globe::juese_gouzao_sz;
    if (i >= cat.size()) return;
    set_picture(&card, 1, "juese/" + std::to_string(i));
    set_text(&card, 0, cat[i].name);
    set_text(&card, 1, xingxing_color[4]);
    set_picture(&card, 3, "zy" + std::to_string(cat[i].zhiye));
    yongyou_dis(*this, card, yongyou(*this, i));
  } else if (i < juese_lie_zt.juese_lie_sz.size()) {
    tian_kapian(&card, juese_lie_zt.juese_lie_sz[i], 3, "Lv ");
    yongyou_dis(*this, card, false);
  }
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
