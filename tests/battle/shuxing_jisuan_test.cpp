/*
 * Checks how shuxing_jisuan turns a hero record into a combatant. Level sets the base values, star
 * and skill tier scale them, and the hero's class adds its own bonus. On side 0 the farm's
 * inscriptions and the emblems worn by that hero come on top, while side 1 ignores both. The later
 * tests feed it records with impossible values and expect bounded stats, not a failure.
 */
#include <gtest/gtest.h>

#include <climits>

#include "adventure/shuxing_jisuan.h"
#include "engine/log.h"

namespace {

// The default id of 1 matters where emblems are passed in, since an emblem counts only for the
// hero whose id it names.
juese hero(int jid, int level, int xingxing, int id = 1) {
  return {.level = level, .xingxing = xingxing, .jid = jid, .id = id, .juexing = 0};
}

struct StatCase {
  const char* what;
  juese j;
  float atk, def, hp, sudu, nl;
  // Points at the one bonus field the row is about, so that rows for crit, lifesteal or control
  // can share a single test body.
  int32_t shuxing_obj::*bonus;
  int32_t bonus_value;
};

class StatTable : public testing::TestWithParam<StatCase> {};

// Base values per level are 5 attack, 1 defence and 20 hp. At level 100 with star index 7 this
// gives 500 * 1.35 = 675 attack and 100 * 1.35 = 135 defence. The fourth skill opens at level 100
// or at 9 stars: level 99 with index 7 has no crit, yet level 1 with index 8 has 15.
TEST_P(StatTable, Builds) {
  const StatCase& c = GetParam();
  const shuxing_obj o = shuxing_jisuan(c.j, 0, {}, {});
  EXPECT_FLOAT_EQ(o.atk, c.atk);
  EXPECT_FLOAT_EQ(o.def, c.def);
  EXPECT_FLOAT_EQ(o.hp, c.hp);
  EXPECT_FLOAT_EQ(o.maxhp, c.hp);
  EXPECT_FLOAT_EQ(o.sudu, c.sudu);
  EXPECT_FLOAT_EQ(o.nl, c.nl);
  // The _jc fields keep the value before any percentage is applied.
  EXPECT_FLOAT_EQ(o.atk_jc, 5.f * c.j.level);
  EXPECT_FLOAT_EQ(o.hp_jc, 20.f * c.j.level);
  EXPECT_EQ(o.*c.bonus, c.bonus_value);
  EXPECT_EQ(o.jid, c.j.jid);
  EXPECT_EQ(o.xingxing, c.j.xingxing);
  EXPECT_EQ(o.shanghai, 0);
  EXPECT_TRUE(o.zhuangtai.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Heroes, StatTable,
    testing::Values(
        StatCase{"level 1, class 1", hero(0, 1, 0), 5, 1, 20, 1, 80, &shuxing_obj::zengshang, 0},
        StatCase{"hero 7 level 100 star 7", hero(7, 100, 7), 675, 135, 2000, 100, 50, &shuxing_obj::cri, 5},
        StatCase{"hero 3 level 200 star 11", hero(3, 200, 11), 1450, 330, 4000, 240, 50, &shuxing_obj::xixue, 16},
        StatCase{"level 99 star 7: no fourth skill", hero(7, 99, 7), 99 * 5 * 1.35f, 99 * 1.35f, 1980, 99, 50,
                 &shuxing_obj::cri, 0},
        StatCase{"star 8 at level 1: tier 1", hero(7, 1, 8), 5 * 1.25f, 1.2f, 20, 1, 50, &shuxing_obj::cri, 15},
        StatCase{"star 12: tier 2, class 4 control", hero(2, 10, 12), 50 * 1.35f, 10 * 1.5f, 200, 10, 50,
                 &shuxing_obj::zhangkong, 35},
        StatCase{"class 3 hp", hero(10, 10, 0), 50, 10, 220, 10, 50, &shuxing_obj::mianshang, 0}),
    [](const testing::TestParamInfo<StatCase>& i) { return "case" + std::to_string(i.index); });

TEST(Stats, InscriptionsAndEmblemsOnlyForThePlayer) {
  nongtian_data n;
  n.mingwen = {1, 0, 0, 0, 0};  // kind 0 at level 1: attack + 5*6/2, hp + 20*6/2
  zhuangbei_data z;
  // shiyong holds the wearer's id plus 100000 for each further socket, so 7 and 100007 are both
  // hero 7. In jinneng the tens are the grade and the units the kind: 11 and 31 are grades 1 and 3
  // of kind 1.
  z.zb_sz.push_back({.style = 0, .pinzhi = 2, .shiyong = 7, .jinneng = {11, 30}});        // socket 0
  z.zb_sz.push_back({.style = 0, .pinzhi = 0, .shiyong = 100007, .jinneng = {31, 2}});    // socket 1
  z.zb_sz.push_back({.style = 0, .pinzhi = 4, .shiyong = 8, .jinneng = {39}});            // someone else's
  const juese j = hero(7, 10, 0, 7);

  const shuxing_obj mine = shuxing_jisuan(j, 0, n, z);
  // P[0] = (2*2+4) + (0*2+4) + class 0's 10 = 22; P[2] = 12.
  EXPECT_FLOAT_EQ(mine.atk, 65 * 1.22f);
  // 200 from the level and 60 from the inscription, raised by 12 %.
  EXPECT_FLOAT_EQ(mine.hp, 260 * 1.12f);
  EXPECT_EQ(mine.cri, 40);  // grades 1 and 3 of one kind: the higher, not the sum
  EXPECT_EQ(mine.zengshang, 50);
  EXPECT_EQ(mine.dikang, 10);
  EXPECT_EQ(mine.xixue, 0);

  // Side 1 keeps only the class bonus of 10 % on attack.
  const shuxing_obj enemy = shuxing_jisuan(j, 1, n, z);
  EXPECT_FLOAT_EQ(enemy.atk, 50 * 1.1f);
  EXPECT_FLOAT_EQ(enemy.hp, 200);
  EXPECT_EQ(enemy.cri, 0);
  EXPECT_EQ(enemy.zengshang, 0);
}

TEST(Stats, DamagedRecordsAreHeldInBounds) {
  nongtian_data n;
  n.mingwen = {99, -3, 0, 0, 0};
  zhuangbei_data z;
  z.zb_sz.push_back({.style = 0, .pinzhi = 1, .shiyong = 1, .jinneng = {-5, 999, 12}});
  const shuxing_obj o = shuxing_jisuan(hero(0, 10, 0), 0, n, z);
  // The inscription adds 1125, so 1175 is raised by the 6 % of a quality 1 emblem.
  EXPECT_FLOAT_EQ(o.atk, 50 + 5 * 450 / 2 + (50 + 5 * 450 / 2) * 0.06f);  // level 99 read as the top, 16
  EXPECT_EQ(o.dikang, 20);  // the one sound code

  // The counter is shared with other tests, so only its rise is checked. Hero 40 is not among the
  // 15 in the catalogue and gets the plain base.
  const int before = lv::log::warning_count();
  const shuxing_obj odd = shuxing_jisuan(hero(40, 10, 0), 0, {}, {});
  EXPECT_GT(lv::log::warning_count(), before);
  EXPECT_FLOAT_EQ(odd.atk, 50);
}

TEST(Stats, AnyIntegerLevelOrIdGivesABoundedCombatant) {
  // A hand-edited level or id must not overflow: levels past the last map's fight as it.
  zhuangbei_data z;
  z.zb_sz.push_back({.style = 0, .pinzhi = 1, .shiyong = INT32_MAX, .jinneng = {}});
  const shuxing_obj top = shuxing_jisuan(hero(0, 961, 0), 0, {}, {});
  // 107374183 is the first level whose hp of 20 per level passes INT32_MAX. Negative levels are
  // held at 0, which leaves no attack.
  const struct {
    int32_t level, id;
    float atk;
  } cases[] = {{107374183, 2147483600, top.atk}, {INT32_MAX, INT32_MAX, top.atk}, {INT32_MIN, INT32_MIN, 0},
               {-1, -5, 0}, {961, 2147483600, top.atk}};
  for (const auto& c : cases) {
    const shuxing_obj o = shuxing_jisuan(hero(0, c.level, 0, c.id), 0, {}, z);
    // The tolerance shrinks with the expected value, so rows that expect 0 must match exactly.
    EXPECT_NEAR(o.atk, c.atk, c.atk * 0.07f) << c.level << " " << c.id;  // an emblem may add 6%
    EXPECT_TRUE(o.hp >= 0 && o.hp <= 2 * top.hp) << c.level;
    EXPECT_GE(o.level, 0);
    EXPECT_LE(o.level, 961);
  }
}

TEST(Stats, LevelToStars) {
  // The pairs sit on both sides of a step: 145 is the last level with 5 and 146 the first with 6.
  // Past 600 the result drops back to 4 and does not stay at 12.
  const std::pair<int, int> cases[] = {{1, 4}, {100, 4}, {101, 5}, {145, 5}, {146, 6}, {600, 12}, {601, 4}, {961, 4}};
  for (auto [level, stars] : cases) EXPECT_EQ(leveltoxingxing(level), stars) << level;
}

}  // namespace
