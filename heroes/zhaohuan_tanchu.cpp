#include "heroes/zhaohuan_tanchu.h"

namespace {
// Scale at share t of the pop: up to 1.15 by 60 %, then back to 1.
float chidu(float t) {
  constexpr float kDing = 1.15f, kGuai = 0.6f;
  if (t < kGuai) return 0.5f + (kDing - 0.5f) * (t / kGuai);
  return kDing + (1 - kDing) * ((t - kGuai) / (1 - kGuai));
}
}  // namespace

void zhaohuan_tanchu::kaishi() {
  js = 0;
  if (owner) owner->scale = {chidu(0), chidu(0), 1};
}

void zhaohuan_tanchu::fixed_tick() {
  if (js < 0 || !owner) return;
  ++js;
  const float s = js >= kTicks ? 1 : chidu(static_cast<float>(js) / kTicks);
  owner->scale = {s, s, 1};
  if (js >= kTicks) js = -1;
}
