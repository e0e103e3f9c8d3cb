#pragma once
// Turns a hero record into a combatant. The controller's own shuxing_jisuan(jobj, sty) passes
// its loaded inscription and emblem records to the pure form here.

#include <cstdint>

#include "battle/shuxing_obj.h"
#include "core/records.h"

// sty 0: a hero of the player (inscriptions and emblems apply); 1: an enemy (they never do).
shuxing_obj shuxing_jisuan(const juese& jobj, int32_t sty, const nongtian_data& nongtian_sz,
                           const zhuangbei_data& zhuangbei_data);

// A star index that fits an enemy's level: 4 up to level 100, 5 up to 145, ... 12 up to 600,
// and 4 again above 600.
int32_t leveltoxingxing(int32_t sz);
