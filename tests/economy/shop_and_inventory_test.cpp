/*
 * Checks the shop's offer rows, its random refresh and the item stacks on games started from tiny
 * scenes. The shop tests write offers or the clock into the game data, call the display or refresh
 * method directly, and read back the buttons, the data or the saved file. The inventory test runs
 * on a scene without controls, so counting, granting and spending must work with nothing to draw
 * on.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/record_schema.h"
#include "shell/game_rig.h"

namespace {

// Just the shop's offer list: an offer button (image child 4 the picture, text children 0 to 2,
// a red dot last) copied ten times, and the crystal count.
const char* kShopScene = R"({"controls": [
  {"kind": "button", "name": "shangpin", "slot": {"button": 104}, "template": true, "children": [
    {"kind": "image", "name": "i0"}, {"kind": "image", "name": "i1"}, {"kind": "image", "name": "i2"},
    {"kind": "image", "name": "i3"}, {"kind": "image", "name": "tu"},
    {"kind": "text", "name": "ming"}, {"kind": "text", "name": "jia"}, {"kind": "text", "name": "xian"},
    {"kind": "image", "name": "hongdian", "shown": false}]},
  {"kind": "container", "name": "liebiao", "slot": {"container": 12}},
  {"kind": "text", "name": "shuijing", "slot": {"text": 46}}
]})";

TEST(Shop, OffersShowNamePriceTagsAndPurchasesLeft) {
  GameRig g;
  g.start(g.scene_file(kShopScene));
  zhuye& z = *g.z;
  struct Row {
    shangpin offer;
    const char* name;
    const char* price;
    const char* left;
  };
  // The first two rows hold the same offer: position 0 is free whatever its discount. Elsewhere
  // zhekou is the tenths of the price to pay, so 1500 at 7 costs 1050; 10 shows no tag and 2 shows
  // a second one. shuliang is the purchases left, not the amount in the name.
  const Row rows[] = {
      {{.shuliang = 5, .wid = wupin_id::summon_shard, .zhekou = 7}, "召唤碎片X5", "<color=#FFB700>免费！</color>", "限购:5/5"},
      {{.shuliang = 5, .wid = wupin_id::summon_shard, .zhekou = 7}, "召唤碎片X5", "水晶:1050 <color=#A60B97>7折</color>", "限购:5/5"},
      {{.shuliang = 4, .wid = wupin_id::summon_shard, .zhekou = 2}, "召唤碎片X5",
       "水晶:300 <color=#A60B97>2折</color> <color=#FF3000>2折</color>", "限购:4/5"},
      {{.shuliang = 5, .wid = wupin_id::summon_shard, .zhekou = 10}, "召唤碎片X5", "水晶:1500", "限购:5/5"},
      {{.shuliang = 0, .wid = wupin_id::reforge_stone, .zhekou = 5}, "重铸石X100", "水晶:50 <color=#A60B97>5折</color>", "限购:0/5"},
  };
  // Fills all ten offers first, so the buttons past the rows under test have valid data too.
  z.shangdian_data.sp_sz.assign(10, shangpin{.shuliang = 5, .wid = wupin_id::contract, .zhekou = 10});
  for (size_t i = 0; i < std::size(rows); ++i) z.shangdian_data.sp_sz[i] = rows[i].offer;
  // Shown in units of a hundred million with two decimals, hence 1.23e.
  z.shangdian_data.shuijing = 123456789;
  z.shangpin_dis();

  ASSERT_EQ(z.list_button_shangdian.size(), 10u);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    lv::Control* b = z.list_button_shangdian[i];
    EXPECT_EQ(b->image_child(4)->picture, globe::wupin_gouzao_sz[rows[i].offer.wid].pic);
    EXPECT_EQ(b->text_child(0)->text, rows[i].name);
    EXPECT_EQ(b->text_child(1)->text, rows[i].price);
    EXPECT_EQ(b->text_child(2)->text, rows[i].left);
  }
  EXPECT_EQ(z.text(slot::txt::shop_crystals)->text, "1.23e");
}

TEST(Shop, RefreshDrawsEveryPoolItemAndEveryDiscountAndSavesThem) {
  GameRig g;
  g.start(g.scene_file(kShopScene));
  zhuye& z = *g.z;
  const std::set<int32_t> pool(globe::shangpin_sz.begin(), globe::shangpin_sz.end());
  std::set<int32_t> items, discounts;
  // A hundred rounds of ten offers make 1000 draws, so missing a pool item or a discount by chance
  // is very unlikely. Comparing whole sets also catches a value that should not appear.
  for (int round = 0; round < 100; ++round) {
    z.tima_data.time = 1000 + round;
    z.shangdian_shuaxin();
    ASSERT_EQ(z.shangdian_data.sp_sz.size(), 10u);
    // The next refresh is due 300 seconds after the current clock, which moves on by one each
    // round.
    EXPECT_EQ(z.shangdian_data.time, 1300 + round);
    for (const shangpin& o : z.shangdian_data.sp_sz) {
      EXPECT_EQ(o.shuliang, 5);
      items.insert(o.wid);
      discounts.insert(o.zhekou);
    }
  }
  EXPECT_EQ(items, pool);
  EXPECT_EQ(discounts, (std::set<int32_t>{2, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(g.read("shangdian.json"), lv::json::write(z.shangdian_data));
}

TEST(Inventory, GrantCountAndSpendFollowTheStacks) {
  GameRig g;
  g.start(g.scene_file(R"({"controls": []})"));
  zhuye& z = *g.z;
  z.wp_data.wupin_sz = {{.wid = wupin_id::contract, .count = 5}, {.wid = wupin_id::gold, .count = 1}, {.wid = wupin_id::contract, .count = 3}};

  EXPECT_EQ(z.wupin_count(wupin_id::contract), 3);  // duplicates not yet merged: the later stack counts
  EXPECT_EQ(z.wupin_count(wupin_id::inscription_4), 0);  // never granted

  // The first grant appends a new stack and the second adds to it, giving 7.
  z.add_wupin(wupin_id::soul_crystal, 3);
  z.add_wupin(wupin_id::soul_crystal, 4);
  z.add_wupin(wupin_id::contract, 10);  // the first stack of the id
  z.wupin_jian(wupin_id::contract, 3);  // every stack of the id
  z.wupin_jian(wupin_id::gold, 1);
  z.wupin_jian(wupin_id::experience, 2);  // no stack: nothing to take from
  // The first contract stack goes 5 + 10 - 3 = 12 and the second 3 - 3 = 0, since a grant goes to
  // one stack while spending takes the full amount from both. Spending experience creates no
  // stack.
  EXPECT_EQ(z.wp_data.wupin_sz,
            (std::vector<wupin>{{.wid = wupin_id::contract, .count = 12}, {.wid = wupin_id::gold, .count = 0}, {.wid = wupin_id::contract, .count = 0},
                                {.wid = wupin_id::soul_crystal, .count = 7}}));
  EXPECT_EQ(z.wupin_count(wupin_id::gold), 0);  // spent out, still listed
}

}  // namespace
