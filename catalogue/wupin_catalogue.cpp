#include <initializer_list>

#include "catalogue/globe.h"

// Item kinds, in item id order.
void globe::chushihua_wupin() {
  if (!wupin_gouzao_sz.empty()) return;

  const std::initializer_list<wupin_gouzao> table = {
    {.name = "经验", .id = 0, .miaoshu = "可以用来给英雄升级。", .pic = "wid0", .shuliang = 500, .shiyong = 0, .jiage = 0},
    {.name = "重铸石", .id = 1, .miaoshu = "用来重铸文耀技能的石头。", .pic = "wid1", .shuliang = 100, .shiyong = 0, .jiage = 100},
    {.name = "光之契约", .id = 2, .miaoshu = "可在光之召唤中随机召唤3-5星英雄。", .pic = "wid2", .shuliang = 1, .shiyong = 0, .jiage = 100},
    {.name = "农田收益包", .id = 3, .miaoshu = "一包农田收益使用之后可以获得20次农田收益(所有田)。", .pic = "wid3", .shuliang = 1, .shiyong = 1, .jiage = 100},
    {.name = "金币", .id = 4, .miaoshu = "可以用来升级以及购买物品的金币。", .pic = "wid4", .shuliang = 1000, .shiyong = 0, .jiage = 0},
    {.name = "光明铭文", .id = 5, .miaoshu = "可以用来镶嵌和精炼的铭文。", .pic = "wid5", .shuliang = 2, .shiyong = 0, .jiage = 100},
    {.name = "元素铭文", .id = 6, .miaoshu = "可以用来镶嵌和精炼的铭文。", .pic = "wid6", .shuliang = 2, .shiyong = 0, .jiage = 100},
    {.name = "生物铭文", .id = 7, .miaoshu = "可以用来镶嵌和精炼的铭文。", .pic = "wid7", .shuliang = 2, .shiyong = 0, .jiage = 100},
    {.name = "神灵铭文", .id = 8, .miaoshu = "可以用来镶嵌和精炼的铭文。", .pic = "wid8", .shuliang = 2, .shiyong = 0, .jiage = 100},
    {.name = "守护铭文", .id = 9, .miaoshu = "可以用来镶嵌和精炼的铭文。", .pic = "wid9", .shuliang = 2, .shiyong = 0, .jiage = 100},
    {.name = "觉醒石", .id = 10, .miaoshu = "可以用来觉醒的石头。", .pic = "wid10", .shuliang = 50, .shiyong = 0, .jiage = 500},
    {.name = "魂晶", .id = 11, .miaoshu = "可以用来购买指定角色的石头。", .pic = "wid11", .shuliang = 10, .shiyong = 0, .jiage = 100},
    {.name = "建造石", .id = 12, .miaoshu = "可以用来开垦土地。", .pic = "wid12", .shuliang = 2, .shiyong = 0, .jiage = 0},
    {.name = "水晶袋", .id = 13, .miaoshu = "一袋水晶使用之后可以获得200水晶。", .pic = "wid13", .shuliang = 1, .shiyong = 1, .jiage = 100},
    {.name = "召唤碎片", .id = 14, .miaoshu = "用来提升召唤等级的碎片。", .pic = "wid14", .shuliang = 5, .shiyong = 0, .jiage = 1500},
    {.name = "农田石", .id = 15, .miaoshu = "一颗农田石可以增加1级农田最大等级。", .pic = "wid15", .shuliang = 1, .shiyong = 1, .jiage = 3000},
  };
  wupin_gouzao_sz.assign(table);

  // Kinds map item nodes draw from, and kinds the shop offers.
  tian_wp_sz = {1, 2, 3, 5, 6, 7, 8, 9, 11, 13};
  shangpin_sz = {1, 2, 3, 10, 11, 14, 15};
}
