#pragma once
// One status kind; its position in globe::jineng_str_sz is its status id.

#include <string>

struct zhuangtai_gouzao {
  std::string name{};
  std::string name_dis{};  // one-character tag shown on a battle slot
  std::string miaoshu{};
};
