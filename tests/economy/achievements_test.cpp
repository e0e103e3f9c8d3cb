/*
 * Plays the town's achievement page through its rows and claim buttons. A row stores the next tier
 * to claim in chengjiu_sz; its progress comes from the clock or the highest hero level. A claim
 * pays for the tiers reached, moves the target past them and saves the farm record. The red dots
 * on the menu and the town tab follow the same state.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adventure/adventure_rig.h"

namespace {

struct Achievements : AdventureRig {
  zhuye& z = *game;
  Achievements() {
    z.add_wupin(wupin_id::gold, 1);  // a stack, so the dots follow the achievements
    z.button(slot::but::tab_town)->click();
    z.list_button_nongtian_caidan[1]->click();
  }
  lv::Control* row(int i) { return z.list_button_chengjiu_sz[i]; }
  void claim(int i) { row(i)->button_child(1)->click(); }
  std::string text(int i, int k) { return row(i)->text_child(k)->text; }
  // The red dot is the button's last image, so an image added after it would break this check.
  bool lit(slot::Button b) { return shown(z.button(b)->last_image()); }
};

TEST(Achievements, OneClickPaysEveryReachedTierAndMovesTheTarget) {
  Achievements a;
  // A tier takes 200 hours, so 650 reaches tiers 1 to 3. The click pays three bags and moves the
  // target to 4, shown as 800.
  a.z.tima_data.time = 650;
  a.z.juese_data->max_level = 7;
  a.z.chengjiu_dis();
  EXPECT_EQ(a.text(0, 0), "在线时长");
  EXPECT_EQ(a.text(0, 1), "在线时长达到200小时");
  EXPECT_EQ(a.text(0, 3), "1");
  EXPECT_EQ(a.text(0, 5), "650/200");
  EXPECT_EQ(a.row(0)->image_child(4)->picture, "wid13");

  a.claim(0);
  EXPECT_EQ(a.z.wupin_count(wupin_id::crystal_bag), 3);
  EXPECT_EQ(a.z.nongtian_sz.chengjiu_sz[0], 4);
  EXPECT_EQ(a.text(0, 1), "在线时长达到800小时");
  EXPECT_EQ(a.text(0, 5), "650/800");
  EXPECT_TRUE(a.notice("获得:水晶袋x3"));
  EXPECT_EQ(nlohmann::json::parse(a.read("nongtian.json"))["chengjiu_sz"][0], 4);

  a.claim(1);
  // Level 7 reaches tiers 1 to 7 at 300 stones each.
  EXPECT_EQ(a.z.wupin_count(wupin_id::reforge_stone), 7 * 300);
  EXPECT_EQ(a.z.nongtian_sz.chengjiu_sz[1], 8);
  EXPECT_TRUE(a.notice("获得:重铸石x2100"));
}

TEST(Achievements, AGreyRowDoesNothingAndRowsWithoutAnEntryStayHidden) {
  Achievements a;
  // One hour short of tier 2, which needs 400.
  a.z.tima_data.time = 399;
  a.z.nongtian_sz.chengjiu_sz[0] = 2;
  a.z.chengjiu_dis();
  EXPECT_EQ(a.text(0, 1), "在线时长达到400小时");
  EXPECT_EQ(a.row(0)->button_child(1)->image_child(0)->picture, "anniu2h");
  // Both files are compared whole, so a claim that pays nothing but still changes a record would
  // be caught.
  const std::string items = a.read("wupin.json"), farm = a.read("nongtian.json");
  a.claim(0);
  EXPECT_EQ(a.z.nongtian_sz.chengjiu_sz[0], 2);
  EXPECT_EQ(a.read("wupin.json"), items);
  EXPECT_EQ(a.read("nongtian.json"), farm);
  EXPECT_FALSE(a.notice("获得:水晶袋x0"));
  for (int i = 3; i < 10; ++i) EXPECT_FALSE(shown(a.row(i))) << i;
}

TEST(Achievements, AnOpenPageFollowsTheClock) {
  Achievements a;
  a.z.tima_data.time = 198;
  a.z.chengjiu_dis();
  EXPECT_EQ(a.row(0)->button_child(1)->image_child(0)->picture, "anniu2h");
  // The page is not redrawn by hand here: the two seconds take the clock from 198 to 200, and the
  // open row has to update itself.
  a.counted_seconds(2);
  EXPECT_EQ(a.text(0, 5), "200/200");
  a.claim(0);
  EXPECT_EQ(a.z.wupin_count(wupin_id::crystal_bag), 1);
}

TEST(Achievements, TheTownAndMenuDotsFollowAClaimableAchievement) {
  Achievements a;
  a.z.juese_data->max_level = 1;
  // Only the second achievement can be claimed, with target 1 at level 1. Claiming it moves the
  // target to 2, so both dots must go out.
  a.z.nongtian_sz.chengjiu_sz = {5, 1, 5};
  a.z.chushihua_red();
  EXPECT_TRUE(a.lit(slot::but::town_menu_achievements));
  EXPECT_TRUE(a.lit(slot::but::tab_town));
  a.z.chengjiu_dis();
  a.claim(1);
  EXPECT_FALSE(a.lit(slot::but::town_menu_achievements));
  EXPECT_FALSE(a.lit(slot::but::tab_town));
}

}  // namespace
