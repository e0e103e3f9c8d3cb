/*
 * Builds the item table and two lists of item ids drawn from it: the kinds a map node can give and
 * the kinds for sale. A row carries the price, batch size and texts, so the lists hold nothing but
 * ids, which lead back to the row by position. All three are filled in the same call.
 */
#include <initializer_list>

#include "catalogue/globe.h"

// Item kinds, in item id order.
void globe::chushihua_wupin() {
  // The table stands for all three here: while it has rows, tian_wp_sz and shangpin_sz are left as
  // they are too.
  if (!wupin_gouzao_sz.empty()) return;

  namespace w = wupin_id;
  // A row's place must equal its .id: w::gold is 4 and has to be the fifth row, or a lookup by id
  // would return another item's price and text.
  const std::initializer_list<wupin_gouzao> table = {
    {.name = "经验", .id = w::experience, .miaoshu = "可以用来给英雄升级。", .pic = "wid0", .shuliang = 500, .shiyong = 0, .jiage = 0},
    {.name = "重铸石", .id = w::reforge_stone, .miaoshu = "用来重铸文耀技能的石头。", .pic = "wid1", .shuliang = 100, .shiyong = 0, .jiage = 100},
    {.name = "光之契约", .id = w::contract, .miaoshu = "可在光之召唤中随机召唤3-5星英雄。", .pic = "wid2", .shuliang = 1, .shiyong = 0, .jiage = 100},
    {.name = "农田收益包", .id = w::harvest_pack, .miaoshu = "一包农田收益使用之后可以获得20次农田收益(所有田)。", .pic = "wid3", .shuliang = 1, .shiyong = 1, .jiage = 100},
    {.name = "金币", .id = w::gold, .miaoshu = "可以用来升级以及购买物品的金币。", .pic = "wid4", .shuliang = 1000, .shiyong = 0, .jiage = 0},
    {.name = "光明铭文", .id = w::inscription_0, .miaoshu = "可以用来镶嵌和精炼的铭文。", .pic = "wid5", .shuliang = 2, .shiyong = 0, .jiage = 100},
    {.name = "元素铭文", .id = w::inscription_1, .miaoshu = "可以用来镶嵌和精炼的铭文。", .pic = "wid6", .shuliang = 2, .shiyong = 0, .jiage = 100},
    {.name = "生物铭文", .id = w::inscription_2, .miaoshu = "可以用来镶嵌和精炼的铭文。", .pic = "wid7", .shuliang = 2, .shiyong = 0, .jiage = 100},
    {.name = "神灵铭文", .id = w::inscription_3, .miaoshu = "可以用来镶嵌和精炼的铭文。", .pic = "wid8", .shuliang = 2, .shiyong = 0, .jiage = 100},
    {.name = "守护铭文", .id = w::inscription_4, .miaoshu = "可以用来镶嵌和精炼的铭文。", .pic = "wid9", .shuliang = 2, .shiyong = 0, .jiage = 100},
    {.name = "觉醒石", .id = w::awakening_stone, .miaoshu = "可以用来觉醒的石头。", .pic = "wid10", .shuliang = 50, .shiyong = 0, .jiage = 500},
    {.name = "魂晶", .id = w::soul_crystal, .miaoshu = "可以用来购买指定角色的石头。", .pic = "wid11", .shuliang = 10, .shiyong = 0, .jiage = 100},
    {.name = "建造石", .id = w::building_stone, .miaoshu = "可以用来开垦土地。", .pic = "wid12", .shuliang = 2, .shiyong = 0, .jiage = 0},
    {.name = "水晶袋", .id = w::crystal_bag, .miaoshu = "一袋水晶使用之后可以获得200水晶。", .pic = "wid13", .shuliang = 1, .shiyong = 1, .jiage = 100},
    {.name = "召唤碎片", .id = w::summon_shard, .miaoshu = "用来提升召唤等级的碎片。", .pic = "wid14", .shuliang = 5, .shiyong = 0, .jiage = 1500},
    {.name = "农田石", .id = w::farm_stone, .miaoshu = "一颗农田石可以增加1级农田最大等级。", .pic = "wid15", .shuliang = 1, .shiyong = 1, .jiage = 3000},
  };
  wupin_gouzao_sz.assign(table);

  // Kinds map item nodes draw from, and kinds the shop offers.
  tian_wp_sz = {w::reforge_stone, w::contract,      w::harvest_pack,  w::inscription_0, w::inscription_1,
                w::inscription_2, w::inscription_3, w::inscription_4, w::soul_crystal,  w::crystal_bag};
  // Each kind here has a price above 0, from 100 for a batch of 100 reforge stones to 3000 for one
  // farm stone. The crystal bag is priced but not listed: its text promises 200 crystals for 100.
  shangpin_sz = {w::reforge_stone, w::contract,     w::harvest_pack, w::awakening_stone,
                 w::soul_crystal,  w::summon_shard, w::farm_stone};
}
