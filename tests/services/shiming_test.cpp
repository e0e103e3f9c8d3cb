// Age verification at start-up, through a scripted service.

#include <gtest/gtest.h>

#include "ad_rig.h"

namespace {

// One sum covers four counters, and the missing kewang.json shows that no id was made up in
// passing.
TEST(AgeCheck, OffByDefaultCallsNothingAndCreatesNoPlayerId) {
  ServiceRig rig;
  rig.begin();
  EXPECT_EQ(rig.age->initialised + rig.age->started + rig.age->age_reads + rig.age->entered, 0);
  EXPECT_FALSE(rig.has("kewang.json"));
}

TEST(AgeCheck, OnStartsTheServiceWithTheClientAndThePlayerId) {
  ServiceRig rig;
  rig.settings.shiming = true;
  rig.settings.age_client_id = "abcdefghij01234567";
  rig.begin();
  const services::AgeCheckSetup& s = rig.age->setup;
  EXPECT_EQ(rig.age->initialised, 1);
  EXPECT_EQ(s.client_id, "abcdefghij01234567");
  EXPECT_FALSE(s.time_limit || s.payment_limit || s.switch_account_button);
  EXPECT_EQ(rig.age->started, 1);
  EXPECT_FALSE(rig.age->own_login);
  // ASSERT stops the test here, since indexing an empty vector below would be undefined.
  ASSERT_EQ(rig.age->player_ids.size(), 1u);
  EXPECT_EQ(rig.age->player_ids[0], rig.read("kewang.json"));
  EXPECT_EQ(rig.age->player_ids[0].size(), 8u);

  // The same player after a full reset and a new start.
  rig.z->chongkai();
  // The rig is the same one, so its list of ids grows to two. They match only if the reset leaves
  // the id in kewang.json alone.
  rig.begin();
  ASSERT_EQ(rig.age->player_ids.size(), 2u);
  EXPECT_EQ(rig.age->player_ids[1], rig.age->player_ids[0]);
}

// Code 500 alone reads the age and enters the game. A code outside the known ones, here 404, shows
// neither text nor button and does not enter.
TEST(AgeCheck, EachResultCodeShowsItsTextAndOnlyRefusalsShowTheQuitButton) {
  struct Case {
    int32_t code;
    const char* text;
    bool quit;
  };
  const Case cases[] = {
      {.code = 500, .text = "玩家年龄:16", .quit = false},
      {.code = 1000, .text = "退出账号", .quit = true},
      {.code = 1001, .text = "点击切换账号按钮", .quit = true},
      {.code = 1030, .text = "未成年玩家无法进入游戏", .quit = true},
      {.code = 1095, .text = "未成年允许游戏弹窗", .quit = true},
      {.code = 9002, .text = "实名过程中点击了关闭实名窗", .quit = true},
      {.code = 404, .text = "", .quit = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A new rig for each row, because the entered and age_reads counts and the quitting state
    // would otherwise carry over.
    ServiceRig rig;
    rig.settings.shiming = true;
    rig.begin();
    // The error comes before the result, so its text would still be standing in the 404 row, which
    // expects an empty one, if it were shown.
    rig.age->setup.on_error("网络错误");  // ignored
    rig.age->setup.on_result({.code = c.code});
    EXPECT_EQ(rig.text(slot::txt::age_result), c.text);
    lv::Control* quit = rig.z->button(slot::but::quit_overlay);
    EXPECT_EQ(quit->shown(), c.quit);
    EXPECT_EQ(rig.age->entered, c.code == 500 ? 1 : 0);
    EXPECT_EQ(rig.age->age_reads, c.code == 500 ? 1 : 0);
    if (!c.quit) continue;
    EXPECT_EQ(quit->text_child(1)->text, c.text);
    // tap() returns the control it hit and also clicks it, which is why the host is quitting on
    // the next line.
    EXPECT_EQ(rig.host->tap(540, 960), quit) << "the quit button covers the whole screen";
    EXPECT_TRUE(rig.host->quitting());
  }
}

}  // namespace
