#include "catalogue/globe.h"
#include "shell/zhuye.h"

namespace {
constexpr int32_t kGold = 4, kExp = 0;  // item ids

void show_number(lv::Control* t, int64_t n) {
  if (!t) return;
  const std::string s = globe::int_str(n);
  if (t->text != s) t->text = s;
}
}  // namespace

void zhuye::ziyuan_dis() {
  show_number(text(slot::txt::top_crystals), shangdian_data.shuijing);
  show_number(text(slot::txt::top_gold), wupin_count(kGold));
  show_number(text(slot::txt::top_exp), wupin_count(kExp));
}
