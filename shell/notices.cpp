#include <algorithm>

#include "engine/effect_behaviours.h"
#include "shell/zhuye.h"

namespace {

// Notices rise together at one speed, so one shown soon after another would run over it. Its
// strip and words are drawn lower instead, a whole strip below the lowest notice still up; the
// notice itself keeps the place the float gives it. The notices' layer is squeezed in height (its
// strips are stretched back) so the whole float fits the calm band between the map's nodes and
// the tab bar; figures here are on screen, divided by that squeeze where the layer's units count.
constexpr float kStrip = 124;  // a strip's height with a small gap
constexpr int kStacked = 2;    // strips that fit under the float's path, above the tab bar
constexpr float kStart = 80, kEnd = 80 + 5 * 79;  // where a float starts and stops, in the layer's units

float drop(const lv::Control* n) {
  const auto& kids = n->children();
  return kids.empty() ? 0 : kids.front()->pos.y;
}

void set_drop(lv::Control* n, float dy) {
  for (auto& k : n->children()) k->pos.y = dy;
}

// Shown at the start of its float, letting taps through to the screen beneath.
void start_float(lv::Control* n, const std::string& message, float dy) {
  zhuye::set_text(n, 1, message);
  n->pos = {0, kStart, 0};
  set_drop(n, dy);
  n->group = {.alpha = 1, .interactable = false, .blocks = false};
  if (auto* b = n->behaviour<text_dis>()) b->jc = 0;
}

}  // namespace

void zhuye::tishi_gengxin() {
  lv::Control* layer = container(slot::box::notices);
  if (!layer) return;
  if (!mianban_zt.tishi_jizhun_you) mianban_zt.tishi_jizhun = layer->pos.y, mianban_zt.tishi_jizhun_you = true;
  const float squeeze = layer->scale.y > 0 ? layer->scale.y : 1;
  layer->pos.y = tishi_weizhi(mianban_zt.tishi_jizhun, kStrip / 2 - kStart * squeeze, kStrip / 2 + kEnd * squeeze);
}

void zhuye::text_dis_f(const std::string& message) {
  // Where the new one must be drawn to clear every notice still up; when that is too deep, the
  // oldest ones make way (their lines are in the feed when they mattered).
  lv::Control* parent = container(slot::box::notices);
  const float squeeze = parent && parent->scale.y > 0 ? parent->scale.y : 1;
  const float strip = kStrip / squeeze;
  float dy = 0;
  for (;;) {
    dy = 0;
    lv::Control* oldest = nullptr;
    for (lv::Control* n : texts_list) {
      if (n->group.alpha <= 0) continue;
      dy = std::min(dy, n->pos.y + drop(n) - kStart - strip);
      if (!oldest || n->pos.y > oldest->pos.y) oldest = n;
    }
    if (dy >= -kStacked * strip || !oldest) break;
    oldest->group = {.alpha = 0, .interactable = false, .blocks = false};
    if (auto* b = oldest->behaviour<text_dis>()) b->jc = 0;
  }
  // The first of a run of notices picks the run's height: clear of what the open panel shows.
  if (std::none_of(texts_list.begin(), texts_list.end(), [](lv::Control* n) { return n->group.alpha > 0; }))
    tishi_gengxin();
  for (auto* n : texts_list) {
    if (n->group.alpha == 0) {
      start_float(n, message, dy);
      return;
    }
  }
  lv::Control* tmpl = text(slot::txt::notice_template);
  if (!tmpl || !parent) return;
  // The template may sit in a hidden holder, so a copy is started explicitly rather than
  // inheriting whatever state the template is in.
  lv::Control* n = lv::instantiate(*tmpl, *parent);
  start_float(n, message, dy);
  texts_list.push_back(n);
}
