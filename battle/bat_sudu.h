#pragma once
// One entry of a battle's turn order.

#include <cstdint>

struct bat_sudu {
  int32_t sudu = 0;  // speed, truncated
  int32_t wid = 0;   // battle slot
};
