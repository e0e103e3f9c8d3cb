#pragma once
// A status carried by a combatant. A unit holds at most one instance of each id.

#include <cstdint>

struct zhuangtai {
  int32_t zt_id = 0;     // index into the status catalogue
  int32_t huihe_sz = 0;  // rounds, turns or charges left, depending on the status
  float bfb = 0;         // chance or fraction
  float sh = 0;          // damage per round or hit, or shield left
  int32_t atked_cs = 0;  // hits left before sleep or freeze breaks
};
