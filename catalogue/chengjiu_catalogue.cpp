#include <initializer_list>

#include "catalogue/globe.h"

// Achievements; an entry's index picks the progress it measures (online hours, highest hero
// level, cleared maps).
void globe::chushihua_chengjiu() {
  if (!list_chengjiu.empty()) return;

  const std::initializer_list<chengjiu> table = {
    {.name = "在线时长", .miaoshu = "在线时长达到[变量]小时", .mubiao_sz = 200, .gain_wid = wupin_id::crystal_bag, .gain_sz = 1},
    {.name = "成长之路", .miaoshu = "角色最高等级达到[变量]级", .mubiao_sz = 1, .gain_wid = wupin_id::reforge_stone, .gain_sz = 300},
    {.name = "冒险家", .miaoshu = "地图通关第[变量]关", .mubiao_sz = 1, .gain_wid = wupin_id::building_stone, .gain_sz = 2},
  };
  list_chengjiu.assign(table);
}
