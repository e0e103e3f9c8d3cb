/*
 * Plays whole battles on a headless BattleScreen and checks how the tick loop moves through them:
 * turn order, lunge and hit timing, lost turns, queued pursuits, round changes, the result and the
 * refusal of broken state. A test starts a battle, may then alter units directly, and advances
 * FixedUpdate by a counted number of ticks. The battle state lives in globals behind
 * dangqian_zhandou() and zhandou_kongjian(), so two screens must not be in use at once. Seeds are
 * searched for, not written down, wherever a roll decides the outcome.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>
#include <tuple>

#include "adventure/shuxing_jisuan.h"
#include "battle/battle_fixture.h"
#include "battle/zhandou.h"
#include "engine/log.h"

namespace {

// Made of 10 ticks of lunge up to the hit and 44 after it; the timing test below checks both
// parts, and the others count whole turns with it.
constexpr int kAction = 54;  // ticks from one actor's start to the next, without pauses

// A fast, a middle and a slow unit: slot 0 (speed 30), slot 1 (20), slot 6 (10). Hero 7s without
// a passive, who never call each other in: every hit takes 5 off the first living foe.
struct Loop : testing::Test {
  BattleScreen f;
  void SetUp() override {
    f.start({danwei_of(7, 10, 10, 1000, 30), danwei_of(7, 10, 10, 1000, 20)}, {danwei_of(7, 10, 10, 1000, 10)});
  }
};

// The lunge moves the view 6 units a tick: 6 after one tick, 54 after nine. The tenth tick puts it
// back at -185 and applies the hit, so health must still be 1000 at tick 9.
TEST_F(Loop, LungesTenTicksThenActsAndEndsFortyFourLater) {
  f.tick();
  EXPECT_EQ(f.b.zt, "start");
  EXPECT_FLOAT_EQ(f.view(0)->pos.x, -185 + 6);
  f.tick(8);
  EXPECT_FLOAT_EQ(f.view(0)->pos.x, -185 + 54);
  EXPECT_FLOAT_EQ(f.unit(6).hp, 1000);
  f.tick();  // tick 10: home again, the hit lands
  EXPECT_FLOAT_EQ(f.view(0)->pos.x, -185);
  EXPECT_FLOAT_EQ(f.unit(6).hp, 995);
  EXPECT_EQ(f.b.zt, "attact");
  f.tick(kAction - 10);
  EXPECT_EQ(f.b.zt, "chushihua");
  EXPECT_EQ(dangqian_zhandou().bat_id, 1);
  f.tick();
  EXPECT_FLOAT_EQ(f.view(1)->pos.x, -185 + 6);
}

// The turn order holds its own copy of the speeds, so changing the unit is not enough: kaizhan has
// to build the order again before slot 6 can open the battle.
TEST_F(Loop, EnemiesLungeTowardThePlayers) {
  f.unit(6).sudu = 99;
  kaizhan(dangqian_zhandou().list_players, dangqian_zhandou().list_enemys);
  f.tick();
  EXPECT_FLOAT_EQ(f.view(6)->pos.x, 180 - 6);
}

// The lost turn costs no ticks: within slot 0's 54 ticks the pointer goes past entry 1 to entry 2.
// Badge image 10 must follow the status both when it is added and when it runs out.
TEST_F(Loop, AStunnedUnitLosesItsTurnAndTheStun) {
  f.b.add_zhuangtai(f.unit(1), {.zt_id = 0, .huihe_sz = 1});
  EXPECT_EQ(f.view(1)->image_child(10)->group.alpha, 1);
  f.tick(kAction);
  EXPECT_EQ(dangqian_zhandou().bat_id, 2);  // the slow enemy acts next
  EXPECT_TRUE(f.unit(1).zhuangtai.empty());
  EXPECT_EQ(f.view(1)->image_child(10)->group.alpha, 0);
}

// One skipped turn takes one from both counters: 1 becomes 0 and that status goes, 2 becomes 1 and
// stays. The list is assigned directly, so no badges are drawn here.
TEST_F(Loop, TwoControlsCostOneTurnAndBothCount) {
  f.unit(1).zhuangtai = {{.zt_id = 0, .huihe_sz = 1}, {.zt_id = 6, .huihe_sz = 2}};
  f.tick(kAction);
  EXPECT_EQ(dangqian_zhandou().bat_id, 2);
  ASSERT_EQ(f.unit(1).zhuangtai.size(), 1u);
  EXPECT_EQ(f.unit(1).zhuangtai[0].zt_id, 6);
  EXPECT_EQ(f.unit(1).zhuangtai[0].huihe_sz, 1);
}

// Three actors take 162 ticks, and the wrap to the first actor opens round 2. The pause of 20 is
// ticked down in full before the next tick can begin a lunge.
TEST_F(Loop, ANewRoundCountsShowsLogsAndPauses) {
  f.tick(3 * kAction);  // the last actor just ended
  EXPECT_EQ(dangqian_zhandou().huihe_int, 2);
  EXPECT_EQ(zhandou_kongjian().huihe_txt->text, "第2回合");
  EXPECT_EQ(dangqian_zhandou().bat_rizhi_sz.back(), "[第2回合]\n");
  EXPECT_EQ(f.b.geqian, 20);
  f.tick(20);
  EXPECT_EQ(f.b.zt, "chushihua");
  f.tick();
  EXPECT_EQ(f.b.zt, "start");
}

// Damage at the round start makes the pause 40 instead of 20. Slot 1 shows that damage alone,
// because the enemy's hit goes to slot 0, the first living foe.
TEST_F(Loop, RoundStartDamageLengthensThePause) {
  f.unit(1).zhuangtai = {{.zt_id = 9, .huihe_sz = 2, .sh = 1}};
  f.tick(3 * kAction);
  EXPECT_EQ(f.b.geqian, 40);
  EXPECT_FLOAT_EQ(f.unit(1).hp, 999);
}

// Poison at the round start empties the enemy side without posting a result. The battle is still
// running at that point, and the win comes from the following ticks without another log line.
TEST_F(Loop, WonByRoundStartPoison) {
  f.unit(6).zhuangtai = {{.zt_id = 9, .huihe_sz = 2, .sh = 5000}};
  f.tick(3 * kAction);
  EXPECT_LE(f.unit(6).hp, 0);
  EXPECT_TRUE(dangqian_zhandou().bating);
  const std::string log_before = zhandou_kongjian().rizhi_txt->text;
  EXPECT_GT(f.play(), 0);
  EXPECT_EQ(globe::jiesuan, 1);
  EXPECT_EQ(zhandou_kongjian().rizhi_txt->text, log_before);  // the next actor found nobody to hit
}

// Slot 0's hit of 5 fells the enemy with 1 health, then its own plague of 50 fells slot 0, and
// slot 1 was down already. With nobody left on either side the result is 0, a loss.
TEST_F(Loop, BothSidesDownIsADefeat) {
  f.unit(0).hp = 1;
  f.unit(0).zhuangtai = {{.zt_id = 8, .huihe_sz = 2, .sh = 50}};
  f.unit(1).hp = 0;
  f.unit(6).hp = 1;
  EXPECT_EQ(f.play(), kAction);
  EXPECT_EQ(globe::jiesuan, 0);
  EXPECT_EQ(f.b.zt, "chushihua");
  EXPECT_EQ(dangqian_zhandou().huihe_int, 2);  // the search gave up after one pass
}

// Slot 0 (jid 0) acts first beside hero 7 in slot 1.
struct Pursuit : testing::Test {
  // Takes the screen as an argument because each test builds its own, with a seed that fixes the
  // pursuit roll.
  static void start(BattleScreen& f, int actor_stars, int pursuer_stars) {
    f.start({danwei_of(0, 10, 10, 1000, 30, actor_stars), danwei_of(7, 10, 10, 1000, 20, pursuer_stars)},
            {danwei_of(14, 10, 10, 1000, 10)});
  }
};

TEST_F(Pursuit, ChanceFollowsTheActorsStarTier) {
  struct Row {
    int draw, actor_stars, pursuer_stars;
    bool queued;
  };
  // The limits are 50 up to five stars, 60 from six to nine and 70 from ten. The row with draw 51
  // gives the pursuer twelve stars: if those counted, the limit would be 70 and the pursuit would
  // be queued.
  const Row rows[] = {{50, 5, 12, true}, {51, 5, 12, false}, {60, 6, 0, true}, {61, 9, 0, false},
                      {70, 10, 0, true}, {71, 12, 12, false}};
  for (const Row& r : rows) {
    BattleScreen f(seed_where([&](lv::Random& g) { return draw(g) == r.draw; }));
    start(f, r.actor_stars, r.pursuer_stars);
    f.tick(10);
    EXPECT_EQ(dangqian_zhandou().zhuiji_id_sz.size(), r.queued ? 1u : 0u) << r.draw << " " << r.actor_stars;
  }
}

// The draw of 1 would let a chance succeed if one were rolled, so the empty queue shows that hero
// 7 is not a candidate for its own attack. The raised speed needs the second kaizhan to put slot 1
// first.
TEST_F(Pursuit, HeroSevenActingNeverCallsItself) {
  BattleScreen f(seed_rolling(true));
  start(f, 0, 0);
  f.unit(1).sudu = 99;
  kaizhan(dangqian_zhandou().list_players, dangqian_zhandou().list_enemys);
  f.tick(10);
  EXPECT_TRUE(dangqian_zhandou().zhuiji_id_sz.empty());
}

// The pursuit is an extra action between two turns: bat_id stays on entry 0 while it plays and
// moves to 1 when it ends.
TEST_F(Pursuit, PlaysRightAfterAsANormalAttackWithoutEnergy) {
  BattleScreen f(seed_rolling(true));
  start(f, 0, 0);
  f.unit(1).nl = 100;  // would release its skill on its own turn
  f.tick(kAction);
  EXPECT_TRUE(dangqian_zhandou().zhuiji);
  EXPECT_EQ(dangqian_zhandou().bat_id, 0);
  // Read after slot 0's own attack, so that the comparisons below measure the pursuit alone.
  const float enemy_nl = f.unit(6).nl, enemy_hp = f.unit(6).hp;
  f.tick(10);
  EXPECT_LT(f.unit(6).hp, enemy_hp);
  EXPECT_FLOAT_EQ(f.unit(6).nl, enemy_nl);
  EXPECT_FLOAT_EQ(f.unit(1).nl, 100);
  EXPECT_EQ(zhandou_kongjian().jineng_name->text, "普攻");
  f.tick(kAction - 10);
  EXPECT_FALSE(dangqian_zhandou().zhuiji);
  EXPECT_TRUE(dangqian_zhandou().zhuiji_id_sz.empty());
  EXPECT_EQ(dangqian_zhandou().bat_id, 1);
}

TEST_F(Pursuit, TwoQueuedPursuitsRunInQueueOrder) {
  // The ally's roll queues hero 7, then hero 13's own normal attack queues itself.
  BattleScreen f(seed_where([](lv::Random& g) { return draw(g) <= 50 && draw(g) <= 50; }));
  f.start({danwei_of(13, 10, 10, 1000, 30), danwei_of(7, 10, 10, 1000, 20)}, {danwei_of(14, 10, 10, 1000, 10)});
  f.tick(kAction);
  EXPECT_EQ(dangqian_zhandou().zhuiji_id_sz, (std::vector<int32_t>{1, 0}));
  f.tick();
  EXPECT_GT(f.view(1)->pos.x, -185);
  // One pursuit tick has passed already, so 54 more reach the first tick of the second pursuit,
  // where slot 0 is out of its place.
  f.tick(kAction);
  EXPECT_GT(f.view(0)->pos.x, -185);
  EXPECT_EQ(dangqian_zhandou().bat_id, 0);
}

// The roll favours a pursuit in the very action that ends the battle. A leftover one would make
// slot 1 open the next battle on this screen instead of slot 0.
TEST_F(Pursuit, NoneCarriesIntoTheNextBattle) {
  BattleScreen f(seed_rolling(true));
  start(f, 0, 0);
  f.unit(6).hp = 1;
  EXPECT_EQ(f.play(), kAction);
  EXPECT_EQ(globe::jiesuan, 1);
  EXPECT_FALSE(dangqian_zhandou().zhuiji);
  EXPECT_TRUE(dangqian_zhandou().zhuiji_id_sz.empty());

  start(f, 0, 0);
  f.tick();
  EXPECT_GT(f.view(0)->pos.x, -185);  // the fastest unit opens
}

// The plague of 50 exceeds the 10 health left, so the pursuer falls in the action that queued it.
// The queue must be emptied and the turn must still move on, or a fallen unit would attack.
TEST_F(Pursuit, APursuerFallenToItsOwnPlagueIsPassedOver) {
  BattleScreen f(seed_rolling(true));  // hero 13's attack queues its own pursuit
  f.start({danwei_of(13, 10, 10, 1000, 30), danwei_of(14, 10, 10, 1000, 20)}, {danwei_of(14, 10, 10, 1000, 10)});
  f.unit(0).hp = 10;
  f.unit(0).zhuangtai = {{.zt_id = 8, .huihe_sz = 2, .sh = 50}};
  f.tick(kAction);
  EXPECT_LE(f.unit(0).hp, 0);
  EXPECT_FALSE(dangqian_zhandou().zhuiji);
  EXPECT_TRUE(dangqian_zhandou().zhuiji_id_sz.empty());
  EXPECT_TRUE(dangqian_zhandou().bating);
  EXPECT_EQ(dangqian_zhandou().bat_id, 1);  // the next in the turn order acts instead
}

TEST(LoopRounds, ABattleNobodyCanWinEndsAsALossAfterTheHundredthRound) {
  BattleScreen f;
  // No attack on either side: the hits barely scratch, so only the round limit can end it.
  f.start({danwei_of(7, 0, 10, 1000000, 30)}, {danwei_of(7, 0, 10, 1000000, 10)});
  // A hundred rounds of two 54-tick actions and a 20-tick pause come to about 12,800 ticks, well
  // inside the limit of play().
  ASSERT_GT(f.play(), 0);
  EXPECT_EQ(globe::jiesuan, 0);
  EXPECT_EQ(dangqian_zhandou().huihe_int, 101);
  EXPECT_GT(f.unit(0).hp, 0);
  EXPECT_GT(f.unit(6).hp, 0);
  EXPECT_NE(zhandou_kongjian().rizhi_txt->text.find("回合数已达上限,战斗失败."), std::string::npos);
}

TEST(LoopStart, DamagedSpeedsSaturateInTheTurnOrderAndTheBattleStillPlays) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Converting NaN or a float outside the int32_t range with a plain cast is undefined in C++.
  // Expected here: NaN gives 0, the infinities and 3e9 either way give the nearest end of the
  // range, and 12.9 gives 12.
  const float speeds[2][3] = {{nan, inf, 3e9f}, {-inf, 12.9f, -3e9f}};
  std::vector<shuxing_obj> sides[2];
  for (int s = 0; s < 2; ++s)
    for (float v : speeds[s]) sides[s].push_back(danwei_of(7, 10, 10, 30, v));
  BattleScreen f;
  f.start(sides[0], sides[1]);
  std::vector<std::pair<int32_t, int32_t>> order;
  for (const bat_sudu& b : dangqian_zhandou().list_bat_sudu_sz) order.emplace_back(b.wid, b.sudu);
  constexpr int32_t top = std::numeric_limits<int32_t>::max(), bottom = std::numeric_limits<int32_t>::min();
  // Equal speeds keep slot order: 1 before 2 at the top, 6 before 8 at the bottom.
  EXPECT_EQ(order, (std::vector<std::pair<int32_t, int32_t>>{{1, top}, {2, top}, {7, 12}, {0, 0}, {6, bottom}, {8, bottom}}));
  EXPECT_GT(f.play(), 0);
}

TEST(LoopInput, MalformedBattlesAreRefused) {
  struct Row {
    const char* what;
    std::function<void()> spoil;
  };
  // Each entry damages one thing in a battle that is otherwise sound, and does so after start(),
  // since kaizhan would set up the state anew.
  const Row rows[] = {
      {"no players", [] { dangqian_zhandou().list_players.clear(); }},
      {"no enemies", [] { dangqian_zhandou().list_enemys.clear(); }},
      {"turn order names an empty slot", [] { dangqian_zhandou().list_bat_sudu_sz.push_back({.sudu = 99, .wid = 4}); }},
      {"turn order names a slot beyond the screen", [] { dangqian_zhandou().list_bat_sudu_sz[0].wid = 40; }},
      {"unit out of its slot", [] { dangqian_zhandou().list_enemys[0].wid = 9; }},
      {"turn pointer outside the order", [] { dangqian_zhandou().bat_id = 7; }},
      {"empty turn order", [] { dangqian_zhandou().list_bat_sudu_sz.clear(); }},
      {"a pursuit with an empty queue", [] { dangqian_zhandou().zhuiji = true; }},
  };
  for (const Row& r : rows) {
    BattleScreen f;
    f.start({danwei_of(0, 10, 10, 100, 3)}, {danwei_of(0, 10, 10, 100, 2)});
    r.spoil();
    const int warnings = lv::log::warning_count();
    // Longer than a full round of two actions and a pause (128 ticks), so a warning repeated on
    // each tick would break the count of exactly one.
    f.tick(200);
    EXPECT_FALSE(dangqian_zhandou().bating) << r.what;
    EXPECT_EQ(globe::jiesuan, 0) << r.what;
    EXPECT_EQ(lv::log::warning_count(), warnings + 1) << r.what;
  }
}

TEST(LoopHeadless, SixAgainstSixAtMapThirtyPlaysToAResultTheSameWayForASeed) {
  auto fight = [](uint64_t seed) {
    BattleScreen f(seed);
    std::vector<shuxing_obj> players, enemys;
    const int heroes[6] = {10, 12, 5, 13, 4, 14};
    for (int i = 0; i < 6; ++i) {
      players.push_back(shuxing_jisuan({.level = 600, .xingxing = 12, .jid = i * 2, .id = i + 1, .juexing = 0}, 0, {}, {}));
      enemys.push_back(shuxing_jisuan({.level = 961, .xingxing = leveltoxingxing(961), .jid = heroes[i], .id = 0, .juexing = 0},
                                      1, {}, {}));
    }
    f.start(players, enemys);
    const int ticks = f.play();
    int64_t dealt = 0;
    for (const auto& u : dangqian_zhandou().list_players) dealt += u.shanghai;
    // The values are copied out before the screen is destroyed, so the next fight cannot change
    // them through the globals.
    return std::make_tuple(ticks, globe::jiesuan, dealt, dangqian_zhandou().huihe_int);
  };
  const auto a = fight(7);
  EXPECT_GT(std::get<0>(a), 0);
  // Either side may win; what is fixed is that the same seed repeats the ticks, result, damage and
  // round count.
  EXPECT_TRUE(std::get<1>(a) == 0 || std::get<1>(a) == 1);
  EXPECT_GT(std::get<2>(a), 0);
  EXPECT_EQ(fight(7), a);
}

}  // namespace
