// Hero order and look-ups by hero id.

#include "shell/zhuye.h"

// Ascending by level, then star index, jid and id; the final id keeps heroes with different ids
// from comparing equal.
int zhuye::Compare_juese(const juese& x, const juese& y) {
  const auto cmp = [](int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; };
  if (int c = cmp(x.level, y.level)) return c;
  if (int c = cmp(x.xingxing, y.xingxing)) return c;
  if (int c = cmp(x.jid, y.jid)) return c;
  return cmp(x.id, y.id);
}

// Matches the argument against id, despite its name. The returned position holds until the roster
// is reordered or shortened.
int32_t zhuye::ret_juese_sz(int32_t jid) {
  if (!juese_data) return -1;
  const auto& sz = juese_data->juese_sz;
  for (size_t i = 0; i < sz.size(); ++i)
    if (sz[i].id == jid) return static_cast<int32_t>(i);
  return -1;
}

// An unknown id falls back to the first hero.
const juese* zhuye::shangzhen_juese(int32_t id) const {
  if (!juese_data || juese_data->juese_sz.empty()) return nullptr;
  for (const juese& j : juese_data->juese_sz)
    if (j.id == id) return &j;
  return &juese_data->juese_sz.front();
}
