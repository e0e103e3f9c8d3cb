/*
 * Fills the status table and sorts status ids into three sets. The sets overlap: imprison is in
 * all three, while stun, sleep and freeze are negative and control but not in the timed set.
 * damage_up, death_save and pursuit are in none. A call that finds the table filled returns early,
 * so table and sets are filled together.
 */
#include <initializer_list>

#include "catalogue/globe.h"

// Status kinds, in status id order, and the three id sets the battle consults.
void globe::chushihua_zhuangtai() {
  if (!jineng_str_sz.empty()) return;

  // A row has no id field, so its place is the only link to zhuangtai_id: a row put in the middle
  // would shift each later status, and the constants and sets would then point at the wrong text.
  // The tag cannot stand in for the id, as 免 is used by both 2 and 5.
  const std::initializer_list<zhuangtai_gouzao> table = {
    {.name = "眩晕", .name_dis = "晕", .miaoshu = "该角色被眩晕,无法行动一回合."},                      //  0
    {.name = "增伤", .name_dis = "增", .miaoshu = "百分比增加该角色的最终伤害."},                        //  1
    {.name = "免死", .name_dis = "免", .miaoshu = "概率性免死,血量降为1."},                              //  2
    {.name = "灭杀", .name_dis = "灭", .miaoshu = "禁止复活4回合."},                                     //  3
    {.name = "睡眠", .name_dis = "睡", .miaoshu = "睡眠一回合,受到2次攻击苏醒"},                         //  4
    {.name = "免伤", .name_dis = "免", .miaoshu = "10%免伤,2回合"},                                      //  5
    {.name = "禁锢", .name_dis = "锢", .miaoshu = "无法行动一回合"},                                     //  6
    {.name = "追击", .name_dis = "追", .miaoshu = "普攻一次,自己不增能量."},                             //  7
    {.name = "疫病", .name_dis = "疫", .miaoshu = "行动后受到施法者攻击30%的伤害,持续2次."},             //  8
    {.name = "中毒", .name_dis = "毒", .miaoshu = "每回合受到施法者攻击*20%的伤害,持续2回合."},          //  9
    {.name = "冰冻", .name_dis = "冻", .miaoshu = "无法行动一回合,被攻击三次解除."},                     // 10
    {.name = "护盾", .name_dis = "盾", .miaoshu = "能吸收施法者最大生命值10%的伤害,持续2回合."},         // 11
    {.name = "攻击", .name_dis = "攻", .miaoshu = "提升10%攻击持续2回合."},                              // 12
    {.name = "破甲", .name_dis = "破", .miaoshu = "防御降低30%,持续2回合."},                             // 13
    {.name = "流血", .name_dis = "流", .miaoshu = "每回合受到施法者攻击*一定百分比的伤害,持续2回合."},   // 14
    {.name = "沉默", .name_dis = "默", .miaoshu = "无法使用怒气,持续一回合."},                           // 15
  };
  jineng_str_sz.assign(table);

  namespace z = zhuangtai_id;
  // Run out after some rounds.
  list_zt_addsz = {z::no_revive, z::reduction, z::imprison, z::poison, z::shield,
                   z::attack_up, z::armour_break, z::bleed,     z::silence};
  // Negative: a cleanse removes them.
  list_zt_fumian_sz = {z::stun,   z::no_revive, z::sleep,   z::imprison, z::plague,
                       z::poison, z::freeze,    z::silence, z::bleed};
  // Control: the bearer loses its action.
  list_zt_kongzhi_sz = {z::stun, z::sleep, z::imprison, z::freeze};
}
