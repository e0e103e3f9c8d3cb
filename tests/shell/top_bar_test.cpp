/*
 * Changes crystals, gold and experience, ticks once and reads what the top bar then shows.
 */
#include <gtest/gtest.h>

#include "shell/game_rig.h"

namespace {

TEST(TopBar, ShowsCrystalsGoldAndExperienceAsTheyChange) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  z.xuanze_juese(0);
  g.ticks(1);
  EXPECT_EQ(z.text(slot::txt::top_crystals)->text, "5000");
  EXPECT_EQ(z.text(slot::txt::top_gold)->text, "0");
  z.shangdian_data.shuijing = 55000;
  z.add_wupin(wupin_id::gold, 123456);
  z.add_wupin(wupin_id::experience, 7);
  g.ticks(1);
  // Large amounts are shown in units of ten thousand: 55000 / 10000 gives 5.5w.
  EXPECT_EQ(z.text(slot::txt::top_crystals)->text, "5.5w");
  EXPECT_EQ(z.text(slot::txt::top_gold)->text, globe::int_str(123456));
  EXPECT_EQ(z.text(slot::txt::top_exp)->text, "7");
}

}  // namespace
