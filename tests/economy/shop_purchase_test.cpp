/*
 * Buys by clicking offer buttons in an opened shop and checks crystals, granted items, notices,
 * red dots and saved files. The fixture sets the offers before opening the shop, and the tests
 * then adjust crystals, offers or the refresh time in the game data. The last test lets counted
 * seconds run the refresh.
 */
#include <gtest/gtest.h>

#include "adventure/adventure_rig.h"

namespace {

struct Shop : AdventureRig {
  zhuye& z = *game;
  Shop() {
    // Offer 0 free, offer 1 a price-100 item at half price, the rest summon shards at full price.
    z.shangdian_data.sp_sz.assign(10, shangpin{.shuliang = 5, .wid = wupin_id::summon_shard, .zhekou = 10});
    z.shangdian_data.sp_sz[0] = {.shuliang = 5, .wid = wupin_id::crystal_bag, .zhekou = 7};
    z.shangdian_data.sp_sz[1] = {.shuliang = 5, .wid = wupin_id::reforge_stone, .zhekou = 5};
    z.add_wupin(wupin_id::gold, 1);  // a stack, so the dots follow the shop
    z.button(slot::but::shop_open)->click();
  }
  void buy(int i) { z.list_button_shangdian[i]->click(); }
  // True only when both dots are lit, so a false result does not say which went out; the test for
  // dots going out checks each by itself.
  bool dots() const { return shown(z.button(slot::but::shop_open)->last_image()) &&
                             shown(z.list_button_shangdian[0]->last_image()); }
};

TEST(ShopPurchase, TheFreeOfferGoesFiveTimesWithNoCrystalsThenItsDotsGoOut) {
  Shop s;
  s.z.shangdian_data.shuijing = 0;
  s.z.chushihua_red();
  EXPECT_TRUE(s.dots());
  for (int k = 0; k < 5; ++k) s.buy(0);
  EXPECT_EQ(s.z.wupin_count(wupin_id::crystal_bag), 5);
  EXPECT_EQ(s.z.shangdian_data.shuijing, 0);
  EXPECT_TRUE(s.notice("购买成功!"));
  EXPECT_FALSE(shown(s.z.button(slot::but::shop_open)->last_image()));
  EXPECT_FALSE(shown(s.z.list_button_shangdian[0]->last_image()));
  EXPECT_EQ(s.z.list_button_shangdian[0]->text_child(2)->text, "限购:0/5");

  // The whole file is compared, so a refused purchase must leave the saved shop unchanged.
  const std::string saved = s.read("shangdian.json");
  s.buy(0);
  EXPECT_TRUE(s.notice("限购啦!等待刷新哦!"));
  EXPECT_EQ(s.z.wupin_count(wupin_id::crystal_bag), 5);
  EXPECT_EQ(s.read("shangdian.json"), saved);
}

TEST(ShopPurchase, APaidOfferCostsItsDiscountedPriceDownToExactlyZeroAndIsRefusedBelow) {
  Shop s;
  // Exactly half of 100, so a balance equal to the price must be enough.
  s.z.shangdian_data.shuijing = 50;
  s.buy(1);
  EXPECT_EQ(s.z.shangdian_data.shuijing, 0);
  EXPECT_EQ(s.z.wupin_count(wupin_id::reforge_stone), 100);  // one purchase gives the catalogue amount
  EXPECT_EQ(s.z.text(slot::txt::shop_crystals)->text, "0");
  EXPECT_NE(s.read("wupin.json").find("\"count\": 100"), std::string::npos);

  s.buy(1);
  EXPECT_TRUE(s.notice("水晶不够啦!"));
  // The paid purchase took this from 5 to 4; the refused one must not take another.
  EXPECT_EQ(s.z.shangdian_data.sp_sz[1].shuliang, 4);
  EXPECT_EQ(s.z.wupin_count(wupin_id::reforge_stone), 100);

  struct Price {
    int32_t zhekou;
    int64_t price;
  };
  for (Price p : {Price{7, 1050}, Price{2, 300}, Price{10, 1500}}) {
    // The offer is replaced without redrawing its button, so the charge must come from the data:
    // 1500 * 7 / 10 = 1050.
    s.z.shangdian_data.sp_sz[2] = {.shuliang = 5, .wid = wupin_id::summon_shard, .zhekou = p.zhekou};
    s.z.shangdian_data.shuijing = 5000;
    s.buy(2);
    EXPECT_EQ(s.z.shangdian_data.shuijing, 5000 - p.price) << p.zhekou;
  }
}

TEST(ShopPurchase, TheTimedRefreshBringsBackFivePurchasesOfEveryOffer) {
  Shop s;
  // Uses up offer 0, so the check for five purchases fails unless the refresh really ran.
  for (int k = 0; k < 5; ++k) s.buy(0);
  // Due in three seconds: after two the countdown reads 1, and the third refreshes and sets the
  // next one 300 seconds on.
  s.z.shangdian_data.time = s.z.tima_data.time + 3;
  s.counted_seconds(2);
  EXPECT_EQ(s.z.text(slot::txt::shop_countdown)->text, "刷新时间:1");
  s.counted_seconds(1);
  for (const shangpin& o : s.z.shangdian_data.sp_sz) EXPECT_EQ(o.shuliang, 5);
  EXPECT_EQ(s.z.shangdian_data.time, s.z.tima_data.time + 300);
  EXPECT_EQ(s.z.list_button_shangdian[0]->text_child(1)->text, "<color=#FFB700>免费！</color>");
  EXPECT_TRUE(s.dots());
}

}  // namespace
