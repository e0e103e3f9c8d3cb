#include <gtest/gtest.h>

#include <atomic>

#include "shell/game_rig.h"

namespace {

constexpr int kSecond = 50;  // ticks

TEST(Tick, ACrystalRewardIsGrantedExactlyOnce) {
  GameRig g;
  g.start();
  globe::ad_string = "shuijing";
  globe::ad_int = 3;
  g.ticks(3);
  EXPECT_EQ(g.z->shangdian_data.shuijing, 55000);
  EXPECT_EQ(globe::ad_int, -1);
  EXPECT_NE(g.read("shangdian.json").find("\"shuijing\": 55000"), std::string::npos);
  EXPECT_EQ(g.z->list_xinxi_sz.back(), "gain");
}

TEST(Tick, ARewardForNothingKnownIsDroppedNotRepeated) {
  GameRig g;
  g.start();
  globe::ad_string = "";
  globe::ad_int = 3;
  g.ticks(5);
  EXPECT_EQ(globe::ad_int, -1);
  EXPECT_EQ(g.z->list_xinxi_sz.size(), 2u);  // the welcome and one "gain"
  EXPECT_EQ(g.z->shangdian_data.shuijing, 5000);
}

TEST(Tick, TheMapRefillsOnTheSecondItsCountdownReachesZero) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  ditu& m = z.data.ditu_sz[0];
  m.shuaxin_time = z.tima_data.time + 2;
  const size_t nodes = m.ditu_xj.size();
  const std::string name = globe::ditu_gouzao_sz[0].name;
  g.ticks(kSecond);
  EXPECT_EQ(z.text(slot::txt::map_status)->text, name + " [刷新倒计时:1]");
  g.ticks(kSecond);
  EXPECT_EQ(z.text(slot::txt::map_status)->text, name);
  EXPECT_EQ(m.shuaxin_time, -1);
  EXPECT_EQ(m.shuaxin_cs, 1);
  EXPECT_GT(m.ditu_xj.size(), nodes);
}

TEST(Tick, TheShopRedrawsItsOffersWhenItsTimeComes) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  z.shangdian_data.time = z.tima_data.time + 1;
  for (auto& o : z.shangdian_data.sp_sz) o.shuliang = 0;
  g.ticks(kSecond);
  EXPECT_EQ(z.shangdian_data.time, z.tima_data.time + 300);
  ASSERT_EQ(z.shangdian_data.sp_sz.size(), 10u);
  for (const shangpin& o : z.shangdian_data.sp_sz) EXPECT_EQ(o.shuliang, 5);
}

TEST(Tick, TheFarmHarvestsEveryTenthSecondOnlyWhenItHasPlots) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  std::filesystem::remove(g.path("wupin.json"));
  g.ticks(kSecond);
  EXPECT_EQ(z.shizhong_zt.nt_int_10, 0);
  EXPECT_FALSE(g.has("wupin.json"));  // no plot, nothing to write

  z.nongtian_sz.nongtian_sz = {{.level = 3, .style = 0}, {.level = 2, .style = 1}, {.level = 1, .style = 0}};
  g.ticks(9 * kSecond);
  EXPECT_EQ(z.shizhong_zt.nt_int_10, 9);
  EXPECT_EQ(z.wupin_count(wupin_id::gold), 0);
  EXPECT_TRUE(g.has("wupin.json"));
  g.ticks(kSecond);
  EXPECT_EQ(z.shizhong_zt.nt_int_10, 0);
  EXPECT_EQ(z.wupin_count(wupin_id::gold), 4000);
  EXPECT_EQ(z.wupin_count(wupin_id::experience), 2000);
  EXPECT_EQ(z.list_xinxi_sz.back(),
            "<color=#BF8E4B><color=#9D2980>农田消息:</color>收获啦,获得金币:<color=#9D2980>4000</color>,"
            "获得经验:<color=#9D2980>2000</color>.</color>");
  EXPECT_NE(g.read("wupin.json").find("4000"), std::string::npos);
}

// Idle play writes the clock once in ten counted seconds, not every second (each write is a flush
// that a phone's flash and battery pay for): at most 360 an hour. Going to the background writes
// it at once, so a kill loses at most ten counted seconds of it.
TEST(Tick, TheClockIsWrittenOnceInTenCountedSecondsAndOnTheWayToTheBackground) {
  GameRig g;
  g.start();
  g.z->xuanze_juese(0);
  g.host->files().flush();  // the writer idle before it is watched
  std::atomic<int> writes{0};
  g.host->files().on_change([&](const std::string& name) { writes += name == "time.json"; });
  g.ticks(100 * kSecond + 3 * kSecond);
  g.host->lifecycle(lv::Lifecycle::Background);
  EXPECT_LE(writes, 11);  // fewer when the writer, falling behind, joins two of them
  EXPECT_NE(g.read("time.json").find("\"time\": " + std::to_string(g.z->tima_data.time)), std::string::npos);
  g.host->files().on_change(nullptr);
}

}  // namespace
