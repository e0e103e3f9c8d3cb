/*
 * Holds the constant tables that the rest of the program reads by index, so an entry's position is
 * its meaning and moving a row changes the game without any error. Tables tied to the same key
 * have to stay in step: those by hero id have 15 rows, those by emblem skill kind 10, those by
 * battle slot 12. Stat indexes follow the order of xishu_str.
 */
#include "catalogue/globe.h"

// The fixed balance data, set once and never changed.

using row6 = std::array<int32_t, 6>;

namespace {

// The six enemy lineups the maps cycle through.
constexpr row6 A{0, 1, 2, 3, 4, 5};
// Every value in a lineup is a hero id, so it must stay within 0 to 14, the rows that the per-hero
// tables below provide.
constexpr row6 B{10, 7, 3, 12, 9, 4};
constexpr row6 C{10, 11, 7, 13, 4, 12};
constexpr row6 D{10, 13, 3, 4, 5, 12};
constexpr row6 E{13, 0, 5, 8, 9, 14};
constexpr row6 F{10, 12, 5, 13, 4, 14};

}  // namespace

const std::array<int32_t, 4> globe::xishu{5, 1, 20, 1};
const std::array<std::string, 4> globe::xishu_str{"攻击", "防御", "血量", "速度"};

// Indexed by the level being left: reaching level 3 from level 0 takes 1 + 20 + 50 = 71 items.
const std::array<int32_t, 18> globe::mingwen_sx_need{
    1, 20, 50, 100, 100, 150, 150, 200, 200, 250, 250, 300, 300, 500, 600, 700, 800, 900};

// Values are totals for a level, not steps: going from level 3 to level 4 changes 36 to 60, a gain
// of 24.
const std::array<int32_t, 17> globe::mingwen_xx_sx{
    0, 6, 18, 36, 60, 84, 108, 132, 156, 180, 204, 238, 270, 306, 346, 390, 450};

// Each pair holds stat indexes, not amounts: {1, 3} stands for 防御 and 速度 in xishu_str.
const std::array<std::array<int32_t, 2>, 5> globe::mingwen_sx_fl{{
    {0, 2},  // 光明铭文: attack, HP
    {2, 1},  // 元素铭文: HP, defence
    {2, 3},  // 生物铭文: HP, speed
    {1, 3},  // 神灵铭文: defence, speed
    {0, 1},  // 守护铭文: attack, defence
}};

// There are five qualities but only four skill grades in mingwen_pinzhi, so an index for one table
// doesn't fit the other.
const std::array<std::string, 5> globe::wenyao_name{"气旋", "清风", "霜雪", "无尘", "凌风"};

// Row = map index; only rows 0 to 30 have a map.
const std::array<row6, 36> globe::bat_jid_sz{
    A,                 //  0
    A, B, C, D, E, F,  //  1 -  6
    A, B, C, D, E, F,  //  7 - 12
    A, B, C, D, E, F,  // 13 - 18
    A, B, C, D, E, F,  // 19 - 24
    A, B, C, D, E, F,  // 25 - 30
    A, B, C, D, E,     // 31 - 35
};

const int32_t globe::nongtian_gain_int = 1000;

//                                        slot:   0     1     2     3     4     5    6    7     8    9   10    11
const std::array<float, 12> globe::zxxx{-185, -185, -185, -398, -398, -398, 180, 180, 180, 403, 403, 403};
// Read with zxxx under the same slot: slot 4 stands at (-398, 177) and slot 10 at (403, 177).
// Slots i and i + 6 share a height on opposite sides, so a change to one side's heights needs the
// same change six entries on.
const std::array<float, 12> globe::zyyy{477, 107, -277, 559, 177, -177, 477, 107, -277, 559, 177, -177};

// The level shown at index g is the cap of star index g + 1, so it must agree with shengxing_int:
// leaving 4 shows 145, its entry 1, and leaving 11 shows 600, its entry 8.
const std::array<std::string, 12> globe::shengxing_miaoshu{
    "",
    "",
    "",
    "",
    "等级上限提升至: <color=#99E37D>145级</color>",
    "等级上限提升至: <color=#99E37D>185级</color>",
    "等级上限提升至: <color=#99E37D>235级</color>",
    "等级上限提升至: <color=#99E37D>285级</color>",
    "等级上限提升至: <color=#99E37D>345级</color>",
    "等级上限提升至: <color=#99E37D>405级</color>",
    "等级上限提升至: <color=#99E37D>485级</color>",
    "等级上限提升至: <color=#99E37D>600级</color>",
};

// Star indexes 0 to 4 share the first cap. Index 7 reads entry 7 - 4 = 3, which is 235, and 12 is
// the highest star index the table covers.
const std::array<int32_t, 9> globe::shengxing_int{100, 145, 185, 235, 285, 345, 405, 485, 600};

// Same order as the columns of wenyao_bfb_sz.
const std::array<std::string, 4> globe::mingwen_pinzhi{"初级", "中级", "高级", "极品"};

// Row = emblem skill kind, column = grade 0 to 3.
const std::array<std::array<int32_t, 4>, 10> globe::wenyao_bfb_sz{{
    {15, 25, 35, 50},  // 0 武力
    {10, 20, 30, 40},  // 1 狂暴
    {10, 20, 30, 40},  // 2 坚韧
    {5, 10, 15, 20},   // 3 回春
    {15, 25, 35, 45},  // 4 医术
    {15, 25, 35, 50},  // 5 穿甲
    {10, 20, 28, 35},  // 6 掌控
    {10, 20, 30, 40},  // 7 霸体
    {20, 40, 60, 80},  // 8 急袭
    {10, 20, 30, 40},  // 9 饮血
}};

// Row k takes its number from row k of wenyao_bfb_sz: 急袭 at grade 3 has 80. The percent sign is
// part of the text, so only the bare number belongs in the gap.
const std::array<std::string, 10> globe::wenyao_miaoshu_sz{
    "武力:伤害提高[变量]%",
    "狂暴:提高暴击[变量]%",
    "坚韧:负面效果抵抗率提升[变量]%",
    "回春:回合开始时,恢复自身生命上限[变量]%的生命值",
    "医术:治疗和被治疗效果提升[变量]%",
    "穿甲:减少目标[变量]%防御",
    "掌控:控制提高[变量]%",
    "霸体:战斗开始时,前2回合免伤提高[变量]%",
    "急袭:战斗开始时,前2回合伤害提升[变量]%",
    "饮血:普攻或技能获得[变量]%伤害吸血",
};

// Row = current star index, column = heroes needed in material groups 1, 2, 3.
const std::array<std::array<int32_t, 3>, 13> globe::shengxing_need{{
    {1, 1, 1},  //  0
    {1, 2, 3},  //  1
    {1, 2, 1},  //  2
    {1, 2, 1},  //  3
    {1, 2, 1},  //  4
    {2, 1, 1},  //  5
    {2, 1, 1},  //  6
    {2, 1, 1},  //  7
    {2, 1, 1},  //  8
    {2, 1, 1},  //  9
    {2, 1, 1},  // 10
    {2, 1, 1},  // 11
    {2, 1, 1},  // 12
}};

// Hero skill tables, row = jid. Active skill tiers: base, 6 stars, 10 stars; fourth skill tiers:
// level 100, 9 stars, 13 stars.
const std::array<std::array<float, 3>, 15> globe::bat_jineng_sh{{
    {0.95f, 1.55f, 2.03f},  //  0
    {0.95f, 1.55f, 2.03f},  //  1
    {0.65f, 1.05f, 1.55f},  //  2
    {2.98f, 3.57f, 4.17f},  //  3
    {1.7f, 2.03f, 2.37f},   //  4
    {0.95f, 1.14f, 1.33f},  //  5
    {2.98f, 3.57f, 4.17f},  //  6
    {2.83f, 3.39f, 3.96f},  //  7
    {0.75f, 1.05f, 1.22f},  //  8
    {0.95f, 1.55f, 2.03f},  //  9
    {1.0f, 1.2f, 1.4f},     // 10
    {0.65f, 1.05f, 1.55f},  // 11
    {1.0f, 1.2f, 1.52f},    // 12
    {0.95f, 1.55f, 2.03f},  // 13
    {0.95f, 1.55f, 2.03f},  // 14
}};

// What a number means depends on the hero. By the skill texts, row 0 is a chance, row 4 is healing
// as a percentage of attack, which is why it passes 100, and row 6 is a share of the target's
// maximum HP.
const std::array<std::array<int32_t, 3>, 15> globe::bat_jineng_gl{{
    {30, 35, 40},     //  0
    {30, 35, 40},     //  1
    {40, 45, 50},     //  2
    {-1, -1, -1},     //  3
    {242, 291, 339},  //  4
    {15, 20, 25},     //  5
    {2, 4, 6},        //  6
    {20, 50, 80},     //  7
    {40, 60, 80},     //  8
    {30, 35, 40},     //  9
    {-1, -1, -1},     // 10
    {50, 60, 80},     // 11
    {60, 80, 100},    // 12
    {30, 45, 60},     // 13
    {-1, -1, -1},     // 14
}};

// These numbers are also printed in the fourth skill's text by chushihua_jineng, so a change here
// reaches the description as well.
const std::array<std::array<int32_t, 3>, 15> globe::bat_jineng_gl4{{
    {7, 15, 25},   //  0
    {10, 20, 35},  //  1
    {5, 15, 25},   //  2
    {8, 16, 24},   //  3
    {10, 18, 25},  //  4
    {10, 20, 30},  //  5
    {8, 16, 24},   //  6
    {5, 15, 25},   //  7
    {5, 15, 25},   //  8
    {10, 15, 25},  //  9
    {5, 10, 20},   // 10
    {10, 20, 30},  // 11
    {10, 15, 25},  // 12
    {8, 16, 24},   // 13
    {5, 15, 25},   // 14
}};

const std::array<int32_t, 15> globe::zhiye_sz{1, 1, 4, 2, 4, 1, 2, 0, 1, 1, 3, 3, 4, 0, 1};
