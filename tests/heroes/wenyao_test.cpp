/*
 * Tests emblems from the map node that grants one to merging and reforging. An emblem is a
 * zhuangbei with a quality, a skill list and shiyong, which is -1 while it is loose. Merging takes
 * two calls in order: yijiantianjia fills the slots and hecheng_wenyao consumes five of one
 * quality to make one of the next. The emblem lists are set by hand, and the checks read quality
 * counts, notices and slot pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "heroes/heroes_rig.h"

namespace {

// Counts loose and socketed emblems alike, so a socketed one lost in a merge shows up too.
int count_of(const zhuye& z, int32_t q) {
  const auto& zb = z.zhuangbei_data.zb_sz;
  return static_cast<int>(std::count_if(zb.begin(), zb.end(), [&](const zhuangbei& e) { return e.pinzhi == q; }));
}

TEST(Emblems, AMapEmblemNodeGivesAQualityZeroEmblemWithANotice) {
  AdventureRig r;
  zhuye& z = *r.game;
  auto& nodes = r.current().ditu_xj;
  // Put at the front so that the click on node 0 meets this one.
  nodes.insert(nodes.begin(), ditu_xj{.battle = 2, .name = "文耀", .geshu = 1, .pic = "wenyao0"});
  z.ditu_click(0, 0);
  ASSERT_EQ(z.zhuangbei_data.zb_sz.size(), 1u);
  EXPECT_EQ(z.zhuangbei_data.zb_sz[0], (zhuangbei{.style = 0, .pinzhi = 0, .shiyong = -1, .jinneng = {0}}));
  EXPECT_TRUE(r.notice("获得:文耀"));
  EXPECT_TRUE(r.feed_has("获得:文耀"));
}

TEST(Emblems, FourLooseQualityZeroShowFourPicturesAndDoNotArmTheMerge) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.zhuangbei_data.zb_sz.assign(4, zhuangbei{.pinzhi = 0, .shiyong = -1, .jinneng = {0}});
  z.yijiantianjia();
  EXPECT_EQ(z.wenyao_zt.isz_int, 4);
  for (int k = 0; k < 5; ++k) {
    lv::Control* s = z.button(slot::but::merge_slot(k));
    // Child 2 is the emblem's picture and child 3 the sign of an empty slot, so exactly one of
    // them shows in each slot.
    EXPECT_EQ(shown(s->image_child(2)), k < 4) << k;
    EXPECT_EQ(shown(s->image_child(3)), k == 4) << k;
  }
  // Four are displayed but five are needed, so the merge must refuse and consume nothing.
  z.hecheng_wenyao();
  EXPECT_TRUE(r.notice("请先添加文耀!"));
  EXPECT_EQ(z.zhuangbei_data.zb_sz.size(), 4u);
}

TEST(Emblems, AQualityOneMergeBesideSocketedQualityZeroEmblems) {
  AdventureRig r;
  zhuye& z = *r.game;
  auto& zb = z.zhuangbei_data.zb_sz;
  for (int32_t code : {0, 100000, 200000, 300000, 1}) zb.push_back({.pinzhi = 0, .shiyong = code, .jinneng = {0}});
  // The six loose ones are set in the middle of the socketed ones, so taking the first five
  // entries of the list would fail. Five merge and one is left.
  zb.insert(zb.begin() + 2, 6, zhuangbei{.pinzhi = 1, .shiyong = -1, .jinneng = {3}});
  z.yijiantianjia();
  EXPECT_EQ(z.wenyao_zt.iii_int, 1);
  EXPECT_EQ(z.button(slot::but::merge_slot(4))->image_child(2)->picture, "wenyao1");
  z.hecheng_wenyao();
  EXPECT_TRUE(r.notice("合成成功"));
  EXPECT_EQ(count_of(z, 0), 5) << "socketed emblems never merge";
  EXPECT_EQ(count_of(z, 1), 1);
  ASSERT_EQ(count_of(z, 2), 1);
  // The new emblem is added at the end of the list, and loose.
  const zhuangbei& made = zb.back();
  EXPECT_EQ(made.pinzhi, 2);
  EXPECT_EQ(made.shiyong, -1);
  ASSERT_GE(made.jinneng.size(), 1u);
  ASSERT_LE(made.jinneng.size(), 2u);
  // A skill code holds its tier in the tens, so codes below 20 are tiers 0 and 1.
  for (int32_t c : made.jinneng) EXPECT_LT(c, 20) << "a quality-2 emblem draws tiers 0 and 1 only";
  EXPECT_NE(r.read("zhuangbei.json").find("\"pinzhi\": 2"), std::string::npos);
  EXPECT_FALSE(z.button(slot::but::merge_slot(0))->image_child(2)->group.alpha > 0) << "the panel starts over";
}

TEST(Emblems, TheTopQualityNeverMerges) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.zhuangbei_data.zb_sz.assign(6, zhuangbei{.pinzhi = 4, .shiyong = -1, .jinneng = {31}});
  z.yijiantianjia();
  EXPECT_EQ(z.wenyao_zt.isz_int, 0);
  z.hecheng_wenyao();
  EXPECT_TRUE(r.notice("请先添加文耀!"));
  EXPECT_EQ(count_of(z, 4), 6);

  // Beside them, five of quality 3 still merge, into the top quality.
  z.zhuangbei_data.zb_sz.resize(11, zhuangbei{.pinzhi = 3, .shiyong = -1, .jinneng = {22}});
  z.yijiantianjia();
  // iii_int is the quality being merged: the six of quality 4 are passed over for the five of
  // quality 3.
  EXPECT_EQ(z.wenyao_zt.iii_int, 3);
  z.hecheng_wenyao();
  EXPECT_EQ(count_of(z, 4), 7);
  EXPECT_EQ(count_of(z, 5), 0);
}

TEST(Emblems, ReforgingRedrawsTheSkillsForThreeThousandStones) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.zhuangbei_data.zb_sz = {{.pinzhi = 0, .shiyong = -1, .jinneng = {0}}, {.pinzhi = 4, .shiyong = -1, .jinneng = {9}}};
  // wp_zb_int is the position of the emblem being worked on. This first try is at quality 4, which
  // can be reforged, so only the missing stones can refuse it.
  z.wp_zb_int = 1;
  z.chongzhu_wenyao();
  EXPECT_TRUE(r.notice("重铸石不够啊!"));
  z.add_wupin(wupin_id::reforge_stone, 6000);
  // Stones are plentiful now, so the refusal is due to quality 0, and it must cost nothing.
  z.wp_zb_int = 0;
  z.chongzhu_wenyao();
  EXPECT_TRUE(r.notice("此文耀不能重铸"));
  EXPECT_EQ(z.wupin_count(wupin_id::reforge_stone), 6000);

  z.wp_zb_int = 1;
  z.chongzhu_wenyao();
  EXPECT_TRUE(r.notice("重铸成功!"));
  EXPECT_EQ(z.wupin_count(wupin_id::reforge_stone), 3000);
  // The emblem began with skill 9, below the range, so this fails if the old skill is kept.
  for (int32_t c : z.zhuangbei_data.zb_sz[1].jinneng) EXPECT_GE(c, 20) << "quality 4 draws tiers 2 and 3";
}

}  // namespace
