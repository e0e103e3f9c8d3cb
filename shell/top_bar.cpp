/*
 * Writes the crystal, gold and experience amounts into the top bar, assigning a text only when its
 * formatted number has changed.
 */
#include "catalogue/globe.h"
#include "shell/zhuye.h"

namespace {

void show_number(lv::Control* t, int64_t n) {
  if (!t) return;
  const std::string s = globe::int_str(n);
  if (t->text != s) t->text = s;
}
}  // namespace

void zhuye::ziyuan_dis() {
  show_number(text(slot::txt::top_crystals), shangdian_data.shuijing);
  show_number(text(slot::txt::top_gold), wupin_count(wupin_id::gold));
  show_number(text(slot::txt::top_exp), wupin_count(wupin_id::experience));
}
