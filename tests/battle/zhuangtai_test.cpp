/*
 * Checks how long statuses last, what they do and how they are shown. zhuangtai_delet runs at the
 * start of a round and applies poison and regeneration as well as counting down, while sleep and
 * freeze are broken by hits that come through return_zs. The pickers ret_minhp and ret_dead choose
 * units by hp and by the revival block, and fuhuo brings a dead unit back. huihe_sz and atked_cs
 * in each status are the counters that these calls use up.
 */
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/zhandou.h"

namespace {

struct Statuses : testing::Test {
  BattleScreen f;
  shuxing_obj& U() { return f.unit(0); }
  void SetUp() override {
    f.start({danwei_of(7, 100, 10, 1000, 10), danwei_of(7, 100, 10, 1000, 9)}, {danwei_of(7, 100, 10, 1000, 5)});
  }
  // Only the player side is passed, so statuses on the foe in slot 6 do not count down here.
  void round_start() { f.b.zhuangtai_delet(dangqian_zhandou().list_players); }
};

TEST_F(Statuses, ATwoRoundReductionLastsItsRoundsThenGoes) {
  U().zhuangtai = {{.zt_id = 5, .huihe_sz = 2}};  // put on in round 3
  round_start();                                 // round 4
  EXPECT_EQ(battle::return_id(U(), 5), 0);
  round_start();  // round 5
  EXPECT_TRUE(U().zhuangtai.empty());
}

TEST_F(Statuses, OnlyRoundTimedStatusesCountDownAndNoneIsSkipped) {
  // Two statuses that expire together stand side by side. Removing the first moves the second into
  // its place, and a loop that stepped on regardless would miss it.
  U().zhuangtai = {{.zt_id = 6, .huihe_sz = 1}, {.zt_id = 11, .huihe_sz = 1}, {.zt_id = 0, .huihe_sz = 1},
                   {.zt_id = 3, .huihe_sz = 2}};
  round_start();
  ASSERT_EQ(U().zhuangtai.size(), 2u);
  EXPECT_EQ(U().zhuangtai[0].zt_id, 0);  // stun runs out at its holder's turn only
  EXPECT_EQ(U().zhuangtai[1].huihe_sz, 1);
}

TEST_F(Statuses, PoisonKillsFadesAndThenOnlyCountsDown) {
  U().hp = 100;
  U().zhuangtai = {{.zt_id = 9, .huihe_sz = 2, .sh = 150.5f}};
  round_start();
  // hp is not held at zero: 100 less 150.5 stays at -50.5. The floating number drops the fraction.
  EXPECT_FLOAT_EQ(U().hp, -50.5f);
  EXPECT_EQ(f.view(0)->behaviour<jianyin2>()->js, 1);
  EXPECT_EQ(f.b.geqian, 40);
  EXPECT_EQ(zhandou_kongjian().list_battle_text[0]->text, "-150");
  // Cleared so that the next round start can show it adds nothing for a unit that is already dead.
  f.b.geqian = 0;
  round_start();
  EXPECT_FLOAT_EQ(U().hp, -50.5f);
  EXPECT_EQ(f.b.geqian, 0);
  EXPECT_TRUE(U().zhuangtai.empty());
}

TEST_F(Statuses, RegenerationHealsAShareOfMaxhpCapped) {
  U().huichun = 10;
  U().hp = 950;
  round_start();
  EXPECT_FLOAT_EQ(U().hp, 1000);
  // The word shows the full tenth of maxhp, though only 50 of the 100 could be regained.
  EXPECT_EQ(zhandou_kongjian().list_battle_text[0]->text, "+100");
  EXPECT_EQ(f.b.geqian, 40);
  U().hp = 0;  // the dead regain nothing
  round_start();
  EXPECT_FLOAT_EQ(U().hp, 0);
}

TEST_F(Statuses, SleepBreaksOnTheSecondHitFreezeOnTheFirst) {
  shuxing_obj& T = f.unit(6);
  // atked_cs is the number of hits a sleeper takes until it wakes. Freeze goes on the first hit
  // with its count at 0.
  T.zhuangtai = {{.zt_id = 4, .huihe_sz = 1, .atked_cs = 2}, {.zt_id = 10, .huihe_sz = 1, .atked_cs = 0}};
  f.b.return_zs(10, U(), T, 1);
  ASSERT_EQ(T.zhuangtai.size(), 1u);
  EXPECT_EQ(T.zhuangtai[0].zt_id, 4);
  f.b.return_zs(10, U(), T, 1);
  EXPECT_TRUE(T.zhuangtai.empty());
}

TEST_F(Statuses, ARevivalBlockHoldsForFourRoundStarts) {
  f.unit(1).hp = 0;
  f.unit(1).zhuangtai = {{.zt_id = 3, .huihe_sz = 4}};
  // Three round starts bring the counter from 4 to 1. ret_dead answers -1 meanwhile, as the only
  // dead unit is blocked.
  for (int r = 0; r < 3; ++r) {
    round_start();
    EXPECT_EQ(battle::ret_dead(dangqian_zhandou().list_players), -1) << r;
  }
  round_start();
  EXPECT_EQ(battle::ret_dead(dangqian_zhandou().list_players), 1);
  f.b.fuhuo(f.unit(1), 50);
  EXPECT_FLOAT_EQ(f.unit(1).hp, 50);
}

TEST_F(Statuses, FiveBadgesShowTheFirstFiveShortNames) {
  // Six statuses for five badges, which are image children 10 to 14. The sixth gets none.
  U().zhuangtai = {{.zt_id = 0}, {.zt_id = 4}, {.zt_id = 9}, {.zt_id = 11}, {.zt_id = 13}, {.zt_id = 15}};
  f.b.zhuangtai_dis(U(), f.view(0));
  const char* names[] = {"晕", "睡", "毒", "盾", "破"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(f.view(0)->image_child(10 + k)->group.alpha, 1);
    EXPECT_EQ(f.view(0)->image_child(10 + k)->text_child(0)->text, names[k]);
  }
  // With two left, the third badge must be hidden again and not keep its old name.
  U().zhuangtai.resize(2);
  f.b.zhuangtai_dis(U(), f.view(0));
  EXPECT_EQ(f.view(0)->image_child(11)->group.alpha, 1);
  EXPECT_EQ(f.view(0)->image_child(12)->group.alpha, 0);
}

TEST_F(Statuses, Pickers) {
  std::vector<shuxing_obj> side(4);
  const float hp[] = {30, 0, 30, 50};
  for (int i = 0; i < 4; ++i) side[i].hp = hp[i];
  EXPECT_EQ(battle::ret_minhp(side), 2);  // a tie goes to the later unit
  EXPECT_EQ(battle::ret_dead(side), 1);
  for (auto& u : side) u.hp = 0;
  // With nobody alive the answer is also 0, so a caller cannot tell from it that a living unit was
  // found.
  EXPECT_EQ(battle::ret_minhp(side), 0);
  side[0].zhuangtai = {{.zt_id = 3, .huihe_sz = 1}};
  EXPECT_EQ(battle::ret_dead(side), 1);
}

TEST_F(Statuses, AUnitRevivedWhileFadingStaysVisible) {
  lv::Control* v = f.view(1);
  f.unit(1).hp = 0;
  v->behaviour<jianyin2>()->js = 1;
  for (int i = 0; i < 50; ++i) v->behaviour<jianyin2>()->fixed_tick();
  // Makes sure the fade had really begun, since otherwise the final check would prove nothing.
  ASSERT_LT(v->group.alpha, 1);
  f.b.fuhuo(f.unit(1), 120);
  // As many ticks again: had the revival left the fade running, alpha would fall further.
  for (int i = 0; i < 50; ++i) v->behaviour<jianyin2>()->fixed_tick();
  EXPECT_EQ(v->group.alpha, 1);
  EXPECT_FLOAT_EQ(v->image_child(4)->fill, 0.12f);
  EXPECT_EQ(f.b.geqian, 30);
  EXPECT_EQ(zhandou_kongjian().list_battle_text[0]->text, "复活");
}

}  // namespace
