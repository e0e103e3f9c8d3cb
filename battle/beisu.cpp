/*
 * Speeds a battle up by repeating its step within one fixed tick and advancing the effects on its
 * controls between the steps, so that pulses and fades keep pace with the state machine.
 */
#include "battle/beisu.h"

#include <algorithm>
#include <iterator>

#include "battle/battle.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "engine/effect_behaviours.h"

namespace beisu {

namespace {

// The effects a battle starts on its own controls; any a control lacks is skipped.
void xiaoguo(lv::Control* c) {
  if (!c) return;
  if (auto* e = c->behaviour<hong_bai>()) e->fixed_tick();
  if (auto* e = c->behaviour<jianyin>()) e->fixed_tick();
  if (auto* e = c->behaviour<jianyin2>()) e->fixed_tick();
}

void xiaoguo_yibu() {
  for (lv::Control* v : zhandou_kongjian().list_battle_player) xiaoguo(v);
  for (lv::Control* t : zhandou_kongjian().list_battle_text) xiaoguo(t);
  xiaoguo(zhandou_kongjian().jineng_name);
}

}  // namespace

bool valid(int32_t n) { return std::find(std::begin(kSpeeds), std::end(kSpeeds), n) != std::end(kSpeeds); }

// Gives 2 after 1, 4 after 2 and 1 after 4; a value not found, such as 3, also gives 1.
int32_t next(int32_t n) {
  const auto* it = std::find(std::begin(kSpeeds), std::end(kSpeeds), n);
  return it == std::end(kSpeeds) || it + 1 == std::end(kSpeeds) ? kSpeeds[0] : *(it + 1);
}

void tick(battle& b, int32_t n) {
  if (!valid(n)) n = 1;
  for (int32_t i = 0; i < n; ++i) {
    b.FixedUpdate();
    // At n = 4 this runs three times; a fourth would put the effects one step ahead.
    if (i + 1 < n) xiaoguo_yibu();
  }
}

}  // namespace beisu
