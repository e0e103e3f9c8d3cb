#include "shell/effect_behaviours.h"
#include "shell/zhuye.h"

namespace {

// Shown at the start of its float, letting taps through to the screen beneath.
void start_float(lv::Control* n, const std::string& message) {
  zhuye::set_text(n, 1, message);
  n->pos = {0, 80, 0};
  n->group = {.alpha = 1, .interactable = false, .blocks = false};
  if (auto* b = n->behaviour<text_dis>()) b->jc = 0;
}

}  // namespace

void zhuye::text_dis_f(const std::string& message) {
  for (auto* n : texts_list) {
    if (n->group.alpha == 0) {
      start_float(n, message);
      return;
    }
  }
  lv::Control* tmpl = text(slot::txt::notice_template);
  lv::Control* parent = container(slot::box::notices);
  if (!tmpl || !parent) return;
  // The template may sit in a hidden holder, so a copy is started explicitly rather than
  // inheriting whatever state the template is in.
  lv::Control* n = lv::instantiate(*tmpl, *parent);
  start_float(n, message);
  texts_list.push_back(n);
}
