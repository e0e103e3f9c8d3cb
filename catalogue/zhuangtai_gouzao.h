#pragma once
// One status kind; its position in globe::jineng_str_sz is its status id.

#include <cstdint>
#include <string>

struct zhuangtai_gouzao {
  std::string name{};
  std::string name_dis{};  // one-character tag shown on a battle slot
  std::string miaoshu{};
};

// The status ids, named once for the catalogue and every battle rule that reads them.
namespace zhuangtai_id {
inline constexpr int32_t stun         = 0;
inline constexpr int32_t damage_up    = 1;
inline constexpr int32_t death_save   = 2;
inline constexpr int32_t no_revive    = 3;
inline constexpr int32_t sleep        = 4;
inline constexpr int32_t reduction    = 5;
inline constexpr int32_t imprison     = 6;
inline constexpr int32_t pursuit      = 7;
inline constexpr int32_t plague       = 8;
inline constexpr int32_t poison       = 9;
inline constexpr int32_t freeze       = 10;
inline constexpr int32_t shield       = 11;
inline constexpr int32_t attack_up    = 12;
inline constexpr int32_t armour_break = 13;
inline constexpr int32_t bleed        = 14;
inline constexpr int32_t silence      = 15;
}  // namespace zhuangtai_id
