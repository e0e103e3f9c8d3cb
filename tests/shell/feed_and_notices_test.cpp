/*
 * Runs the started game headless and checks its text feed, its floating notices and the two looks
 * of a button. Each test starts its own GameRig, so no state passes between them. Notices are
 * raised with text_dis_f and float as the host ticks; a faded one stays in texts_list, so
 * visibility is judged by group.alpha, not by the list's size.
 */
#include <gtest/gtest.h>

#include "shell/game_rig.h"

namespace {

TEST(Feed, KeepsTheLatestFifteenLines) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  std::string expected;
  for (int i = 1; i <= 16; ++i) {
    z.add_xinxi_dis(std::to_string(i));
    if (i >= 2) expected += (i > 2 ? "\n" : "") + std::to_string(i);
  }
  EXPECT_EQ(z.list_xinxi_sz.size(), 15u);
  EXPECT_EQ(z.text(slot::txt::feed)->text, expected);
}

TEST(Notices, AFinishedNoticeIsReusedBeforeANewOneIsMade) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  z.text_dis_f("一");
  z.text_dis_f("二");
  ASSERT_EQ(z.texts_list.size(), 2u);
  EXPECT_NE(z.texts_list[0], z.texts_list[1]);
  EXPECT_EQ(z.texts_list[1]->text_child(1)->text, "二");

  g.ticks(120);  // both have floated up and faded
  EXPECT_EQ(z.texts_list[0]->group.alpha, 0);
  EXPECT_EQ(z.texts_list[1]->group.alpha, 0);

  // With both notices faded, the third takes over the first control, so the list stays at two.
  z.text_dis_f("三");
  ASSERT_EQ(z.texts_list.size(), 2u);
  lv::Control* n = z.texts_list[0];
  EXPECT_EQ(n->text_child(1)->text, "三");
  EXPECT_EQ(n->group.alpha, 1);
  EXPECT_FALSE(n->group.blocks);  // taps pass through to the screen
  EXPECT_EQ(n->pos.y, 80);
  g.ticks(1);
  EXPECT_EQ(n->pos.y, 85);  // floating again
}

TEST(Looks, TheLastLookGiven) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  lv::Control* b = z.button(slot::but::reset_confirm);
  z.heibai(b, 1);
  z.heibai(b, 0);
  EXPECT_EQ(b->image_child(0)->picture, "anniu2h");
  EXPECT_FLOAT_EQ(b->text_child(0)->color.r, 200 / 255.0f);
  z.heibai(b, 1);
  EXPECT_EQ(b->image_child(0)->picture, "anniu2");
  EXPECT_FLOAT_EQ(b->text_child(0)->color.g, 73 / 255.0f);
}

}  // namespace

namespace {

// Each notice's strip on screen: the layer's squeeze undone, its words' drop included.
struct Strip {
  float y;
  bool up;
};
std::vector<Strip> strips(zhuye& z) {
  std::vector<Strip> out;
  const float s = z.container(slot::box::notices)->scale.y;
  for (lv::Control* n : z.texts_list)
    out.push_back({(n->pos.y + n->children().front()->pos.y) * s, n->group.alpha > 0});
  return out;
}

TEST(Notices, QuickNoticesStackInsteadOfCuttingEachOther) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  for (int i = 0; i < 6; ++i) {
    z.text_dis_f("第" + std::to_string(i) + "条");
    for (int t = 0; t < 3; ++t) g.host->tick();
    std::vector<Strip> up;
    for (const Strip& s : strips(z))
      if (s.up) up.push_back(s);
    ASSERT_FALSE(up.empty());
    // Each pair of shown strips is compared once. Three ticks are too few for the earlier notices
    // to fade, so several can be up together.
    for (size_t a = 0; a < up.size(); ++a)
      for (size_t b = a + 1; b < up.size(); ++b) EXPECT_GE(std::abs(up[a].y - up[b].y), 120.0f) << i;
  }
  // The newest is always shown.
  bool newest = false;
  for (lv::Control* n : z.texts_list)
    if (n->group.alpha > 0 && n->text_child(1)->text == "第5条") newest = true;
  EXPECT_TRUE(newest);
}

}  // namespace
