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

namespace {

TEST(Looks, TheDetailPagesMarkThePageShownNotAPageOutOfReach) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  z.xuanze_juese(0);  // a starter at star index 3: no awakening page yet
  z.candai_dis(0);
  z.juese_click(0);
  z.juese_tuibian(1);
  auto marked = [&](slot::Button b) { return z.button(b)->find("xuanbiao")->group.alpha > 0; };
  EXPECT_FALSE(marked(slot::but::detail_page_attributes));
  EXPECT_TRUE(marked(slot::but::detail_page_star_up));
  EXPECT_FALSE(marked(slot::but::detail_page_awakening));  // grey because out of reach, not shown
  z.juese_tuibian(0);
  EXPECT_TRUE(marked(slot::but::detail_page_attributes));
  EXPECT_FALSE(marked(slot::but::detail_page_star_up));
}

}  // namespace
