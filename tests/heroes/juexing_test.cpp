/*
 * Drives awakening through the rig's game object and reads the result from panels, notices, the
 * saved hero file and battle figures. The first test walks one hero through successful steps and
 * both refusals, so each block depends on the stones and stars left by the one before. The second
 * compares a hero with a copy that has no awakening, on each side of a battle.
 */
#include <gtest/gtest.h>

#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"
#include "heroes/heroes_rig.h"

namespace {

// The lock is image child 3 of a socket button; while it is shown the socket is still closed.
lv::Control* lock_of(zhuye& z, int s) { return z.button(slot::but::socket(s))->image_child(3); }

TEST(Awakening, FiveStepsAtStarIndexFiveCost575StonesAndOpenTheFirstSocket) {
  AdventureRig r;
  zhuye& z = *r.game;
  juese& h = select_juese(z, add_juese(z, 4));
  z.add_wupin(wupin_id::awakening_stone, 600);
  // Opened by hand so that the hidden panel after the successful steps shows that they closed it.
  z.panel_dis(z.button(slot::but::awaken_confirm_panel), 1);
  z.juexing_send();
  EXPECT_TRUE(r.notice("抱歉,需要升星才能继续觉醒.")) << "five stars cannot awaken";
  EXPECT_EQ(h.juexing, 0);

  // Stars are written straight into the hero, so juexing_shuaxin has to redraw the page before the
  // locks are read.
  h.xingxing = 5;
  z.juexing_shuaxin();
  EXPECT_TRUE(shown(lock_of(z, 0)));
  for (int i = 0; i < 5; ++i) z.juexing_send();
  EXPECT_EQ(h.juexing, 5);
  EXPECT_EQ(z.wupin_count(wupin_id::awakening_stone), 600 - 575);
  EXPECT_FALSE(shown(lock_of(z, 0)));
  EXPECT_TRUE(shown(lock_of(z, 1)));
  EXPECT_FALSE(shown(z.button(slot::but::awaken_confirm_panel)));
  EXPECT_EQ(text_of(z.text(slot::txt::awaken_level)), "当前觉醒等级:  5/5");
  EXPECT_NE(r.read("juese.json").find("\"juexing\": 5"), std::string::npos);

  z.panel_dis(z.button(slot::but::awaken_confirm_panel), 1);
  z.juexing_send();
  EXPECT_TRUE(r.notice("抱歉,需要升星才能继续觉醒."));
  h.xingxing = 6;  // room for five more, but the next step costs 130
  z.juexing_send();
  EXPECT_TRUE(r.notice("觉醒石不够啊!"));
  EXPECT_EQ(h.juexing, 5);
  EXPECT_EQ(z.wupin_count(wupin_id::awakening_stone), 25);
  EXPECT_TRUE(shown(z.button(slot::but::awaken_confirm_panel))) << "a refusal keeps the panel open";
}

TEST(Awakening, ItsFiguresReachTheBattleAndOnlyThePlayersSide) {
  AdventureRig r;
  zhuye& z = *r.game;
  const int32_t id = add_juese(z, 7, 7, 4, 60);
  juese& h = select_juese(z, id);
  z.juexing_shuaxin();
  EXPECT_EQ(text_of(z.text(slot::txt::awaken_attack)), "+350");
  EXPECT_EQ(text_of(z.text(slot::txt::awaken_hp)), "+1400");
  EXPECT_EQ(text_of(z.text(slot::txt::awaken_damage)), "+1%");

  // A copy that differs only in juexing, so every difference in the figures below comes from
  // awakening.
  juese plain = h;
  plain.juexing = 0;
  const shuxing_obj base = z.shuxing_jisuan(plain, 0);
  z.juese_data->shangzheng[0] = id;
  dangqian_zhandou().bat_style = "ditu";
  dangqian_zhandou().bating = false;
  z.jinruzhandou();
  dangqian_zhandou().bating = false;
  ASSERT_EQ(dangqian_zhandou().list_players.size(), 1u);
  const shuxing_obj& o = dangqian_zhandou().list_players[0];
  EXPECT_EQ(o.atk_jc, base.atk_jc + 350);
  EXPECT_EQ(o.hp_jc, base.hp_jc + 1400);
  EXPECT_GT(o.maxhp, base.maxhp);
  EXPECT_EQ(o.zengshang, base.zengshang + 1);

  // Side 1 is the foe's: hero and copy must give equal figures there, whereas side 0 gained 350
  // attack.
  const shuxing_obj foe = z.shuxing_jisuan(h, 1), foe_plain = z.shuxing_jisuan(plain, 1);
  EXPECT_EQ(foe.atk, foe_plain.atk);
  EXPECT_EQ(foe.zengshang, foe_plain.zengshang);
}

}  // namespace
