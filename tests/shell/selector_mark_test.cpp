#include <gtest/gtest.h>

#include "shell/game_rig.h"

namespace {

TEST(Looks, TheGreyLookOfASelectorMarksItAsTheCurrentPage) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  lv::Control* owned = z.button(slot::but::hero_tab_owned);
  lv::Control* mark = owned->find("xuanbiao");
  ASSERT_NE(mark, nullptr);
  z.heibai(owned, 0);
  EXPECT_GT(mark->group.alpha, 0);
  EXPECT_EQ(owned->image_child(0)->picture, "anniu2h");  // the look itself is unchanged
  z.heibai(owned, 1);
  EXPECT_EQ(mark->group.alpha, 0);
}

}  // namespace
