// What the battle shows: the log, the floating texts, bars, banner and the units' effects.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "battle/battle.h"
#include "battle/zhandou.h"
#include "battle/zhenying.h"
#include "catalogue/globe.h"
#include "engine/effect_behaviours.h"

namespace {

constexpr size_t kLogEntries = 15;
constexpr int32_t kRing = 24;
constexpr int32_t kHpBar = 4, kEnergyBar = 6;  // image children of a unit view

struct FloatStyle {
  const char* prefix;  // null: the text is shown as given
  lv::Color top, bottom;
  float lift;  // above the view's usual text height
  lv::Color outline;  // a word runs from black to white, so it needs a rim unlike either
  float size;  // a word is smaller than a number, so the longest stays on screen
  // A number sits low in its box and a word high in its own, so the two shown together on one unit
  // never overlap, though their places are only 25 to 50 apart.
  float box_h;
  lv::VAlign valign;
};

const lv::Color kDark{0, 0, 0, 1}, kLavender{0.424f, 0.463f, 0.722f, 1};
constexpr float kNumberSize = 56, kWordSize = 42;
const FloatStyle kStyles[4] = {
    {.prefix = "-", .top = {1, 0.19607843f, 0, 1}, .bottom = {1, 0.72156864f, 0, 1}, .lift = 0, .outline = kDark, .size = kNumberSize, .box_h = 130, .valign = lv::VAlign::Bottom},
    {.prefix = nullptr, .top = {0, 0, 0, 1}, .bottom = {1, 1, 1, 1}, .lift = 50, .outline = kLavender, .size = kWordSize, .box_h = 120, .valign = lv::VAlign::Top},
    {.prefix = "+", .top = {0.078431375f, 1, 0, 1}, .bottom = {0, 0.74509805f, 1, 1}, .lift = 25, .outline = kDark, .size = kNumberSize, .box_h = 130, .valign = lv::VAlign::Bottom},
    {.prefix = "+", .top = {0.078431375f, 1, 0, 1}, .bottom = {0, 0.74509805f, 1, 1}, .lift = 50, .outline = kDark, .size = kNumberSize, .box_h = 130, .valign = lv::VAlign::Bottom},
};

float bar(float part, float whole) { return whole > 0 ? std::clamp(part / whole, 0.f, 1.f) : 0.f; }

void set_fill(lv::Control* view, int32_t image, float v) {
  if (!view) return;
  if (lv::Control* im = view->image_child(image)) im->fill = v;
}

}  // namespace

lv::Control* battle::danwei_view(int32_t wid) {
  const auto& v = zhandou_kongjian().list_battle_player;
  return wid >= 0 && wid < static_cast<int32_t>(v.size()) ? v[wid] : nullptr;
}

shuxing_obj* battle::danwei(int32_t wid) const {
  auto& side = wid < 6 ? zd.list_players : zd.list_enemys;
  const int32_t i = wid < 6 ? wid : wid - 6;
  return wid >= 0 && i < static_cast<int32_t>(side.size()) ? &side[i] : nullptr;
}

std::string battle::mingzi(const shuxing_obj& u) {
  const auto& c = globe::juese_gouzao_sz;
  return u.jid >= 0 && u.jid < static_cast<int32_t>(c.size()) ? c[u.jid].name : std::string();
}

std::string battle::zhenying_mingzi(const shuxing_obj& u) {
  return std::string("<color=") + zhenying::of_slot(u.wid).hex + ">" + mingzi(u) + "</color>";
}

void battle::xueliang_dis(const shuxing_obj& u) { set_fill(danwei_view(u.wid), kHpBar, bar(u.hp, u.maxhp)); }

void battle::nengliang_dis(const shuxing_obj& u) { set_fill(danwei_view(u.wid), kEnergyBar, bar(u.nl, 100)); }

void battle::shouji(const shuxing_obj& u) {
  if (lv::Control* v = danwei_view(u.wid))
    if (auto* pulse = v->behaviour<hong_bai>()) pulse->tt = 1;
}

void battle::xiaoshi(const shuxing_obj& u) {
  if (lv::Control* v = danwei_view(u.wid))
    if (auto* fade = v->behaviour<jianyin2>()) fade->js = 1;
}

void battle::jineng_name_dis(const std::string& name) {
  lv::Control* banner = zhandou_kongjian().jineng_name;
  if (!banner) return;
  banner->set_text(name);
  panel_transform_dis(banner, 1);
  if (auto* fade = banner->behaviour<jianyin2>()) {
    panel_transform_dis(fade->but, 1);  // the banner may fade together with its backing
    fade->js = 1;
  }
}

void battle::rizhi_shuaxin() {
  auto& log = zd.bat_rizhi_sz;
  log.push_back(rizhi_str);
  rizhi_str.clear();
  if (log.size() > kLogEntries) log.erase(log.begin());
  std::string all;
  for (const std::string& line : log) all += line;
  if (zhandou_kongjian().rizhi_txt) zhandou_kongjian().rizhi_txt->set_text(all);
}

void battle::text_pp(int32_t /*s*/, const std::string& sh, int32_t ls_wid, int32_t sty) {
  const auto& ring = zhandou_kongjian().list_battle_text;
  lv::Control* t = pps >= 0 && pps < static_cast<int32_t>(ring.size()) ? ring[pps] : nullptr;
  pps = pps + 1 >= kRing || pps < 0 ? 0 : pps + 1;
  if (!t) return;

  float lift = 0;
  if (sty >= 0 && sty < 4) {
    const FloatStyle& st = kStyles[sty];
    if (st.prefix) {
      const float v = std::strtof(sh.c_str(), nullptr);
      t->set_text(st.prefix + std::to_string(jieduan(v < 0 ? -v : v)));
    } else {
      t->set_text(sh);
    }
    t->gradient = std::make_pair(st.top, st.bottom);
    t->outline = st.outline;
    t->font_size = st.size;
    t->h = st.box_h;
    t->valign = st.valign;
    lift = st.lift;
  }
  if (auto* rise = t->behaviour<jianyin>()) rise->js = 1;
  panel_transform_dis(t, 1);
  if (lv::Control* v = danwei_view(ls_wid)) t->pos = {v->pos.x, v->pos.y + 30 + lift, 0};
}

void battle::panel_transform_dis(lv::Control* obj, int32_t sz) {
  if (!obj) return;
  obj->group = {.alpha = sz == 1 ? 1.f : 0.f, .interactable = sz == 1, .blocks = sz == 1};
}

void battle::panel_image_dis(lv::Control* obj, int32_t sz) { panel_transform_dis(obj, sz); }
