#pragma once
// One item kind of the inventory; its position in globe::wupin_gouzao_sz is its item id.

#include <cstdint>
#include <string>

#include "catalogue/wupin_id.h"

struct wupin_gouzao {
  std::string name{};
  int32_t id = 0;
  std::string miaoshu{};
  std::string pic{};
  int32_t shuliang = 0;  // batch size of one map node or one shop purchase
  int32_t shiyong = 0;   // 1: usable from the inventory
  int32_t jiage = 0;     // crystals per batch before discount; 0 for items never sold
};
