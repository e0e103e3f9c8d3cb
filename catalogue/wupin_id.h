#pragma once
// The item ids, named once for the item catalogue and every rule that grants, spends or counts an item.
// An id is the item's position in globe::wupin_gouzao_sz, and saves store it.

#include <cstdint>

namespace wupin_id {
inline constexpr int32_t experience      = 0;   // 经验
inline constexpr int32_t reforge_stone   = 1;   // 重铸石
inline constexpr int32_t contract        = 2;   // 光之契约
inline constexpr int32_t harvest_pack    = 3;   // 农田收益包
inline constexpr int32_t gold            = 4;   // 金币
inline constexpr int32_t inscription_0   = 5;   // 光明铭文; inscription kind k is inscription_0 + k
inline constexpr int32_t inscription_1   = 6;   // 元素铭文
inline constexpr int32_t inscription_2   = 7;   // 生物铭文
inline constexpr int32_t inscription_3   = 8;   // 神灵铭文
inline constexpr int32_t inscription_4   = 9;   // 守护铭文
inline constexpr int32_t awakening_stone = 10;  // 觉醒石
inline constexpr int32_t soul_crystal    = 11;  // 魂晶
inline constexpr int32_t building_stone  = 12;  // 建造石
inline constexpr int32_t crystal_bag     = 13;  // 水晶袋
inline constexpr int32_t summon_shard    = 14;  // 召唤碎片
inline constexpr int32_t farm_stone      = 15;  // 农田石

inline constexpr int32_t count = 16;             // item kinds in the catalogue
inline constexpr int32_t inscription_kinds = 5;  // inscription kinds 0 to 4

// The item that pays for inscription kind k (0 to 4).
constexpr int32_t inscription(int32_t k) { return inscription_0 + k; }
}  // namespace wupin_id
