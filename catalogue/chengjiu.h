#pragma once
// One achievement; its position in globe::list_chengjiu picks its progress measure.

#include <cstdint>
#include <string>

struct chengjiu {
  std::string name{};
  std::string miaoshu{};     // holds "[变量]", replaced by the current target on screen
  int32_t mubiao_sz = 0;   // tier n is reached at progress mubiao_sz * n
  int32_t gain_wid = 0;    // item paid per tier claimed
  int32_t gain_sz = 0;     // amount paid per tier
};
