/*
 * Checks damage step by step, with one attacker in slot 0 and one target in slot 6. ret_sh turns
 * attack, defence and a coefficient into a base figure. return_zs then applies bonuses,
 * reductions, crits and shields, and also changes the two units through lifesteal, plague and
 * spent shields. return_jiesuanzhihou gives the hp that remains once an execution has been
 * considered, and akt_pg runs a whole normal attack. Most tests call one step directly, so that
 * its number can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/battle_fixture.h"
#include "battle/zhandou.h"

namespace {

class Damage : public testing::Test {
 protected:
  BattleScreen f;
  // Looks the unit up on each call, so it stays right after SetUp has been run again in the middle
  // of a test.
  shuxing_obj& A() { return f.unit(0); }
  shuxing_obj& T() { return f.unit(6); }
  void SetUp() override {
    f.start({danwei_of(7, 100, 10, 1000, 10)}, {danwei_of(7, 100, 10, 1000, 5)});
  }
};

TEST_F(Damage, BaseUsesTheAttackersDefenceTwiceAndAddsTheCoefficientFlat) {
  A().atk = 101;
  // 101 * 10 / (10 + 10) is 50.5, cut to 50. The coefficient 0.95 is added before the cut: 51.45
  // gives 51.
  EXPECT_EQ(f.b.ret_sh(A(), T(), 0), 50);
  EXPECT_EQ(f.b.ret_sh(A(), T(), 0.95f), 51);
  A().def = 30;  // 101 * 30 / 40
  EXPECT_EQ(f.b.ret_sh(A(), T(), 0), 75);
  // With no defence on either side the divisor is zero, and the result must still be a plain 0.
  A().def = T().def = 0;
  EXPECT_EQ(f.b.ret_sh(A(), T(), 0), 0);
}

TEST_F(Damage, AttackUpAndArmourBreakDoWhatTheirTextsSay) {
  A().atk = 100;  // base 50
  // Status 12 adds a tenth to attack: 110 * 10 / 20 = 55. Status 13 below takes the target's
  // defence from 10 to 7.
  A().zhuangtai.push_back({.zt_id = 12, .huihe_sz = 2});
  EXPECT_EQ(f.b.ret_sh(A(), T(), 0), 55);
  T().zhuangtai.push_back({.zt_id = 13, .huihe_sz = 2});  // 110 * 10 / 17
  EXPECT_EQ(f.b.ret_sh(A(), T(), 0), 64);
}

struct Modifier {
  const char* what;
  std::function<void(shuxing_obj& a, shuxing_obj& t)> setup;
  int round;
  int32_t expected;  // from a base of 100, no crit
};

TEST_F(Damage, BonusesAndReductions) {
  // Reductions add up before they are applied. One status 5 takes 20 points off, but a second
  // takes only 10 more, which gives 80 and then 70. The total stops at 90 %, so mianshang 95 still
  // lets 10 through.
  const Modifier cases[] = {
      {"plain", [](auto&, auto&) {}, 1, 100},
      {"zengshang", [](auto& a, auto&) { a.zengshang = 50; }, 3, 150},
      {"damage-up status", [](auto& a, auto&) { a.zhuangtai.push_back({.zt_id = 1, .bfb = 0.5f}); }, 3, 150},
      {"jixi in round 2", [](auto& a, auto&) { a.jixi = 20; }, 2, 120},
      {"jixi gone in round 3", [](auto& a, auto&) { a.jixi = 20; }, 3, 100},
      {"one reduction status counts twice", [](auto&, auto& t) { t.zhuangtai.push_back({.zt_id = 5}); }, 3, 80},
      {"two reduction statuses",
       [](auto&, auto& t) { t.zhuangtai.insert(t.zhuangtai.end(), {{.zt_id = 5}, {.zt_id = 5}}); }, 3, 70},
      {"bati in round 1", [](auto&, auto& t) { t.bati = 30; }, 1, 70},
      {"bati gone in round 3", [](auto&, auto& t) { t.bati = 30; }, 3, 100},
      {"reduction capped at 0.9", [](auto&, auto& t) { t.mianshang = 95; }, 3, 10},
  };
  for (const Modifier& c : cases) {
    // Starts the battle anew so that no row inherits the stats or statuses of the one before.
    SetUp();
    c.setup(A(), T());
    dangqian_zhandou().huihe_int = c.round;
    EXPECT_EQ(f.b.return_zs(100, A(), T(), 1), c.expected) << c.what;
  }
}

TEST_F(Damage, CritsOnlyOnDrawsBelowTheChance) {
  // The draw must be strictly below cri and starts at 1, so a cri of 1 can never crit, and 100
  // still misses on a draw of 100.
  for (int cri : {1, 100}) {
    A().cri = cri;
    int doubled = 0;
    for (int i = 0; i < 300; ++i) {
      // A copy of the generator shows the next draw without using it up. This holds only as long
      // as the crit roll is the first number return_zs takes.
      lv::Random probe = f.rng;
      const int r = probe.range(1, 101);
      const int32_t dmg = f.b.return_zs(100, A(), T(), 1);
      EXPECT_EQ(dmg, r < cri ? 200 : 100);
      doubled += dmg == 200;
    }
    if (cri == 1) {
      EXPECT_EQ(doubled, 0);
    } else {
      EXPECT_GT(doubled, 280);
    }
  }
}

TEST_F(Damage, ShieldAbsorbsThenBreaks) {
  T().zhuangtai.push_back({.zt_id = 11, .huihe_sz = 2, .sh = 50});
  EXPECT_EQ(f.b.return_zs(30, A(), T(), 1), 0);
  // Stops the test here if the shield is gone, as the next line indexes the list.
  ASSERT_EQ(T().zhuangtai.size(), 1u);
  EXPECT_FLOAT_EQ(T().zhuangtai[0].sh, 20);
  EXPECT_EQ(f.b.return_zs(80, A(), T(), 1), 60);  // 20 left absorbs 20 of 80
  EXPECT_TRUE(T().zhuangtai.empty());
}

TEST_F(Damage, LifestealHealsUpToMaxhpAndFloats) {
  A().xixue = 50;
  A().hp = 100;
  // The attacker regains half of the 100 dealt, and the damage returned is not lowered by it.
  EXPECT_EQ(f.b.return_zs(100, A(), T(), 1), 100);
  EXPECT_FLOAT_EQ(A().hp, 150);
  EXPECT_EQ(zhandou_kongjian().list_battle_text[0]->text, "+50");
  A().hp = 990;
  f.b.return_zs(100, A(), T(), 1);
  EXPECT_FLOAT_EQ(A().hp, 1000);
}

TEST_F(Damage, PlagueCostsTheAttackerPerHitAndCanKillIt) {
  A().zhuangtai.push_back({.zt_id = 8, .huihe_sz = 2, .sh = 30});
  A().hp = 50;
  f.b.return_zs(100, A(), T(), 1);
  EXPECT_FLOAT_EQ(A().hp, 20);
  // For plague, huihe_sz is spent by the holder's own hits, not by rounds alone.
  EXPECT_EQ(A().zhuangtai[0].huihe_sz, 1);
  EXPECT_EQ(zhandou_kongjian().list_battle_text[0]->text, "-30");

  f.b.akt_pg(0, f.foes(), 0);  // the last charge takes it below 0; the attack still lands
  EXPECT_FLOAT_EQ(A().hp, -10);
  EXPECT_TRUE(A().zhuangtai.empty());
  EXPECT_LT(T().hp, 1000);
  EXPECT_NE(dangqian_zhandou().bat_rizhi_sz.back().find("攻击结束.\n"), std::string::npos);
}

TEST_F(Damage, DeathSaveLeavesOneHpAndSpendsACharge) {
  T().hp = 10;
  T().zhuangtai.push_back({.zt_id = 2, .huihe_sz = 2, .bfb = 1});
  // The hit is worth about 50 against 10 hp, so without the status the target would die.
  f.b.akt_pg(0, f.foes(), 0);
  EXPECT_FLOAT_EQ(T().hp, 1);
  EXPECT_EQ(T().zhuangtai[0].huihe_sz, 1);
  EXPECT_EQ(zhandou_kongjian().list_battle_player[6]->behaviour<jianyin2>()->js, -1);  // not faded: alive
}

TEST_F(Damage, HeroThreesSkillExecutesBelowItsLine) {
  struct Row {
    int xingxing;
    float hp;  // of 1000 left after the hit
    bool executed;
  };
  // At up to 5 stars 200 of 1000 falls and 210 does not, so a share equal to the line counts.
  // Index 5 moves the line to 25 % and index 9 to 30 %.
  const Row rows[] = {{4, 200, true}, {4, 210, false}, {5, 250, true}, {8, 260, false}, {9, 300, true}, {12, 310, false}};
  for (const Row& r : rows) {
    A().jid = 3;
    A().xingxing = r.xingxing;
    T().hp = r.hp;
    EXPECT_FLOAT_EQ(f.b.return_jiesuanzhihou(A(), T(), 1), r.executed ? 0 : r.hp) << r.xingxing << " " << r.hp;
    T().hp = r.hp;
    EXPECT_FLOAT_EQ(f.b.return_jiesuanzhihou(A(), T(), 0), r.hp);  // never on a normal attack
  }
}

}  // namespace
