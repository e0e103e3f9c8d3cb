#include <limits>

#include "shell/zhuye.h"

namespace {

// A hostile save may hold counts near the 64-bit limits; saturate rather than overflow.
int64_t plus(int64_t a, int64_t b) {
  int64_t r;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

void zhuye::add_wupin(int32_t wid, int64_t count) {
  bool added = false;
  for (auto& w : wp_data.wupin_sz) {
    if (w.wid == wid) {
      w.count = plus(w.count, count);
      added = true;
      break;
    }
  }
  if (!added) wp_data.wupin_sz.push_back({.wid = wid, .count = count});
  chushihua_red();
}

int64_t zhuye::wupin_count(int32_t wid) {
  // The last stack counts: a save may hold duplicates until the bag view merges them.
  int64_t n = 0;
  for (const auto& w : wp_data.wupin_sz)
    if (w.wid == wid) n = w.count;
  return n;
}

void zhuye::wupin_jian(int32_t wid, int32_t count) {
  for (auto& w : wp_data.wupin_sz)
    if (w.wid == wid) w.count = plus(w.count, -static_cast<int64_t>(count));
  chushihua_red();
}
