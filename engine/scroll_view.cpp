/*
 * Vertical scrolling by moving a view's content, with y growing upwards and controls placed by
 * their centres. The range is not stored: scroll_limit measures the children on each call.
 * scroll_into_view moves content through scroll_to, so its shifts are clamped too.
 */
#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/control.h"
#include "engine/recycling_list.h"

namespace lv {

Control* scroll_content(Control& view) { return view.children().empty() ? nullptr : view.children().front().get(); }

float scroll_limit(Control& view) {
  Control* content = scroll_content(view);
  if (!content) return 0;
  // The content's lowest point at y 0, in the view's units.
  float bottom = view.h / 2;
  const float s = std::fabs(content->scale.y);
  for (auto& ch : content->children()) {
    const Control& k = *ch;
    if (k.is_template || k.group.alpha <= 0) continue;
    bottom = std::min(bottom, (k.pos.y - k.h * std::fabs(k.scale.y) / 2) * s);
  }
  // A recycling list reaches as far as its last entry, made or not.
  if (const RecyclingList* list = RecyclingList::in(*content); list && list->count() > 0)
    bottom = std::min(bottom, list->bottom() * s);
  // With view.h 600 and a lowest edge at -550, the content rises 250 to bring that edge to -300.
  return std::max(0.0f, -view.h / 2 - bottom);
}

float scroll_to(Control& view, float y) {
  Control* content = scroll_content(view);
  if (!content) return 0;
  // std::clamp would let a NaN through into pos.y.
  if (!std::isfinite(y)) y = 0;
  content->pos.y = std::clamp(y, 0.0f, scroll_limit(view));
  if (RecyclingList* list = RecyclingList::in(*content)) list->scrolled();
  return content->pos.y;
}

Control* scroll_view_of(Control* c) {
  for (; c; c = c->parent())
    if (c->scroll) return c;
  return nullptr;
}

void scroll_into_view(Control& c) {
  Control* inner = &c;
  // Scrolling a view leaves its own box in place, so the next view out aims at that box.
  for (Control* view = scroll_view_of(c.parent()); view; inner = view, view = scroll_view_of(view->parent())) {
    Control* content = scroll_content(*view);
    if (!content) continue;
    // inner's top and bottom in the view's units, at the content's present y.
    float y = inner->pos.y, half = inner->h * std::fabs(inner->scale.y) / 2;
    float sy = 1;
    for (Control* p = inner->parent(); p && p != view; p = p->parent()) {
      sy *= p->scale.y;
      y = p->pos.y + y * p->scale.y;
    }
    half *= std::fabs(sy);
    const float top = y + half, bottom = y - half;
    float shift = 0;
    // The top is tested first, so it wins when both ends stick out: at view height 600, a top at
    // 340 shifts by -40.
    if (top > view->h / 2) shift = -(top - view->h / 2);
    else if (bottom < -view->h / 2) shift = -view->h / 2 - bottom;
    if (shift != 0) scroll_to(*view, content->pos.y + shift);
  }
}

}  // namespace lv
