#pragma once
// One hero of the catalogue; its position in globe::juese_gouzao_sz is its hero id.

#include <cstdint>
#include <string>

struct juese_gouzao {
  int32_t jid = 0;
  std::string name{};
  std::string miaoshu_jineng{};
  int32_t zhiye = 0;  // class 0 to 4
};
