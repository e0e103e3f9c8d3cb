/*
 * Pins down the catalogue that the rest of the game looks things up in: items, heroes, skills,
 * statuses, maps, achievements and balance tables. The Catalogue tests share one load, done by the
 * fixture in start-up order, and then only read the global lists. They check sizes, ids, exact
 * texts and the links between maps. The remaining tests stand outside that fixture and look at the
 * skill loader, the fixed tables and the idle state of the globals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/zhandou.h"
#include "catalogue/globe.h"

namespace {

// Start-up order; a second round must change nothing.
void load_all() {
  globe::chushihua_zhuangtai();
  globe::chushihua_wupin();
  globe::chushihua_juese();
  globe::chushihua_ditu();
  globe::chushihua_jineng();
  globe::chushihua_chengjiu();
}

class Catalogue : public ::testing::Test {
 protected:
  // Runs once for the whole suite, not before each test, so a test must not change the lists it
  // reads.
  static void SetUpTestSuite() { load_all(); }
};

// Takes whole, separate occurrences, and needs a part that is not empty in order to move forward.
size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(Catalogue, ListsHaveTheirSizesAndReloadingAddsNothing) {
  // Taken before the second load, to show that the list is neither rebuilt nor moved in memory.
  const auto* first_item = &globe::wupin_gouzao_sz[0];
  load_all();
  EXPECT_EQ(&globe::wupin_gouzao_sz[0], first_item);  // references held elsewhere stay valid

  // These are exact sizes after two loads. A loader that appended again would leave, for example,
  // 32 items in place of 16.
  EXPECT_EQ(globe::jineng_str_sz.size(), 16u);
  EXPECT_EQ(globe::list_zt_addsz.size(), 9u);
  EXPECT_EQ(globe::list_zt_fumian_sz.size(), 9u);
  EXPECT_EQ(globe::list_zt_kongzhi_sz.size(), 4u);
  EXPECT_EQ(globe::wupin_gouzao_sz.size(), 16u);
  EXPECT_EQ(globe::tian_wp_sz.size(), 10u);
  EXPECT_EQ(globe::shangpin_sz.size(), 7u);
  EXPECT_EQ(globe::juese_gouzao_sz.size(), 15u);
  EXPECT_EQ(globe::jineng_gouzao_sz.size(), 15u);
  EXPECT_EQ(globe::ditu_gouzao_sz.size(), 31u);
  EXPECT_EQ(globe::list_chengjiu.size(), 3u);
}

// Does not use the fixture, so load_all is not called for it. Run by itself, it shows the skill
// loader bringing in the heroes whose names its texts contain.
TEST(CatalogueOrder, SkillTextsLoadTheHeroesTheyNeed) {
  globe::chushihua_jineng();
  ASSERT_EQ(globe::juese_gouzao_sz.size(), 15u);
  EXPECT_EQ(globe::jineng_gouzao_sz[14].jineng1[0], "菲妮克斯对所有敌人造成95%的伤害.");
}

TEST_F(Catalogue, IdsMatchPositionsAndOnlyThreeItemsAreUsable) {
  std::vector<int32_t> usable;
  for (size_t i = 0; i < globe::wupin_gouzao_sz.size(); ++i) {
    const auto& w = globe::wupin_gouzao_sz[i];
    // Lists are indexed directly by id, as the battle tests do with jid, so an entry out of place
    // would hand out another one's data.
    EXPECT_EQ(w.id, static_cast<int32_t>(i));
    EXPECT_EQ(w.pic, "wid" + std::to_string(i));
    if (w.shiyong == 1) usable.push_back(w.id);
  }
  EXPECT_EQ(usable, (std::vector<int32_t>{3, 13, 15}));
  for (size_t i = 0; i < globe::juese_gouzao_sz.size(); ++i) {
    const auto& j = globe::juese_gouzao_sz[i];
    EXPECT_EQ(j.jid, static_cast<int32_t>(i));
    EXPECT_EQ(j.zhiye, globe::zhiye_sz[i]);
    EXPECT_EQ(j.miaoshu_jineng, "");
  }
}

TEST_F(Catalogue, TextsKeepTheirExactWording) {
  const auto& j = globe::jineng_gouzao_sz;
  const auto& w = globe::wupin_gouzao_sz;
  const auto& z = globe::jineng_str_sz;
  const struct {
    // A reference into the catalogue, so the lists must not change while the table is in use.
    const std::string& actual;
    const char* expected;
  } cases[] = {
      {j[0].jineng1[0], "艾莉丝吟唱之后对敌方全体造成95%的伤害,并有30%概率眩晕对方一回合"},
      {j[0].jineng1[1], "艾莉丝伤害提升至155%,概率提升35%\n<color=#BF6969>(6星自动解锁)</color>"},
      {j[0].jineng2[0], "艾莉丝运用火焰,普通攻击带有艾莉丝10%的最大生命值的真伤."},
      {j[0].jineng4[0], "艾莉丝伤害提高7%\n<color=#BF6969>(100级自动解锁)</color>"},
      {j[3].jineng4[1], "艾米莉亚普攻或技能获得16%伤害吸血\n<color=#BF6969>(9星自动解锁)</color>"},
      {j[7].jineng2[2], "赛拉我方单位进攻时,赛拉有70%概率对想通目标进行追击..\n<color=#BF6969>(11星自动解锁)</color>"},
      {j[7].jineng4[0], "赛拉提高暴击[变量]5%\n<color=#BF6969>(100级自动解锁)</color>"},
      {j[10].jineng4[2], "凯特免伤提高20%\n<color=#BF6969>(13星自动解锁)</color>"},
      {j[11].jineng4[2], "索菲亚回合开始时,恢复自身生命上限30%的生命值%\n<color=#BF6969>(13星自动解锁)</color>"},
      {j[5].jineng3[0], "艾薇提升10%攻击力,15%生命值%\n<color=#BF6969>(61级自动解锁)</color>"},
      {j[5].jineng3[2], "艾薇提升20%攻击力,30%生命值%\n<color=#BF6969>(12星自动解锁)</color>"},
      {j[14].jineng_name[3], "情报刺探"},
      {w[3].miaoshu, "一包农田收益使用之后可以获得20次农田收益(所有田)。"},
      {w[15].miaoshu, "一颗农田石可以增加1级农田最大等级。"},
      {z[2].name_dis, "免"},
      {z[5].name_dis, "免"},
      {z[15].miaoshu, "无法使用怒气,持续一回合."},
      {globe::list_chengjiu[0].miaoshu, "在线时长达到[变量]小时"},
      {globe::ditu_gouzao_sz[30].name, "天空之城9"},
  };
  // The comparison is exact. The [变量] marker, the colour tags, the line breaks and the % signs at
  // line ends all belong to the expected text.
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);

  // Each skill has three texts, one per tier, which is what the star columns 0 to 2 select. The
  // four names go with the four skills.
  for (const auto& s : j) {
    EXPECT_EQ(s.jineng1.size(), 3u);
    EXPECT_EQ(s.jineng2.size(), 3u);
    EXPECT_EQ(s.jineng3.size(), 3u);
    EXPECT_EQ(s.jineng4.size(), 3u);
    EXPECT_EQ(s.jineng_name.size(), 4u);
  }
}

TEST_F(Catalogue, HeroNamesAreWovenIntoTheirBodies) {
  const auto& j = globe::jineng_gouzao_sz;
  const struct {
    const std::string& text;
    const char* name;
    // The count differs between tiers of one skill: hero 12 is named twice in the first text and
    // once in the second.
    size_t times;
  } cases[] = {
      {j[4].jineng1[0], "夏洛特", 3}, {j[0].jineng2[0], "艾莉丝", 2}, {j[7].jineng2[0], "赛拉", 2},
      {j[7].jineng2[1], "赛拉", 2},   {j[12].jineng1[0], "安妮", 2},  {j[12].jineng1[1], "安妮", 1},
      {j[1].jineng1[0], "莉娜", 1},
  };
  // Repeats count too, so filling in only the first place for a name would fail here.
  for (const auto& c : cases) EXPECT_EQ(count_of(c.text, c.name), c.times) << c.text;
  for (const auto& s : j)
    for (const auto* list : {&s.jineng1, &s.jineng2, &s.jineng3, &s.jineng4})
      for (const auto& t : *list) EXPECT_EQ(t.find('{'), std::string::npos) << t;
}

TEST_F(Catalogue, MapsFormOneChainInIndexOrder) {
  const auto& m = globe::ditu_gouzao_sz;
  // {map, neighbour per direction 0 to 3}
  const struct {
    // Directions 0 and 1 are opposites, as are 2 and 3, and -1 means no neighbour. Map 5 leads to
    // 6 by direction 3, and map 6 leads back to 5 by direction 2.
    size_t map;
    std::array<int32_t, 4> id_sz;
  } cases[] = {
      {0, {1, -1, -1, -1}},  {1, {2, 0, -1, -1}},  {5, {-1, 4, -1, 6}},  {6, {7, -1, 5, -1}},
      {14, {-1, 13, -1, 15}}, {15, {-1, -1, 14, 16}}, {21, {-1, 22, 20, -1}}, {22, {21, 23, -1, -1}},
      {30, {29, -1, -1, -1}},
  };
  for (const auto& c : cases) EXPECT_EQ(m[c.map].id_sz, c.id_sz) << "map " << c.map;

  // Whatever the directions, each map must link to the one before and the one after it, and to
  // nothing else. Map 5 gives 4 and 6, while the two ends have one link each. This also means that
  // every link can be walked back.
  for (size_t i = 0; i < m.size(); ++i) {
    std::vector<int32_t> linked;
    for (int32_t n : m[i].id_sz)
      if (n != -1) linked.push_back(n);
    // Links are gathered by direction, so map 22 gives 21 and 23 but map 21 gives 22 and 20.
    // Sorting makes them comparable.
    std::sort(linked.begin(), linked.end());
    std::vector<int32_t> expected;
    if (i > 0) expected.push_back(static_cast<int32_t>(i) - 1);
    if (i + 1 < m.size()) expected.push_back(static_cast<int32_t>(i) + 1);
    EXPECT_EQ(linked, expected) << "map " << i;
  }
}

TEST(BalanceTables, SpotChecks) {
  // Rows of hero ids that recur in bat_jid_sz. Rows 0, 1 and 31 share the first one.
  const std::array<int32_t, 6> A{0, 1, 2, 3, 4, 5}, B{10, 7, 3, 12, 9, 4}, E{13, 0, 5, 8, 9, 14},
      F{10, 12, 5, 13, 4, 14};
  EXPECT_EQ(globe::bat_jid_sz[0], A);
  EXPECT_EQ(globe::bat_jid_sz[1], A);
  EXPECT_EQ(globe::bat_jid_sz[2], B);
  EXPECT_EQ(globe::bat_jid_sz[30], F);
  EXPECT_EQ(globe::bat_jid_sz[31], A);
  EXPECT_EQ(globe::bat_jid_sz[35], E);

  for (size_t g = 0; g < 4; ++g) EXPECT_EQ(globe::shengxing_miaoshu[g], "");
  // 145 is also where leveltoxingxing steps from 5 to 6.
  EXPECT_EQ(globe::shengxing_miaoshu[4], "等级上限提升至: <color=#99E37D>145级</color>");
  // Each note names the cap of the next star index.
  for (size_t g = 4; g < 12; ++g)
    EXPECT_NE(globe::shengxing_miaoshu[g].find(std::to_string(globe::shengxing_int[g - 3]) + "级"),
              std::string::npos);

  EXPECT_EQ(globe::mingwen_sx_need.front(), 1);
  EXPECT_EQ(globe::mingwen_sx_need.back(), 900);
  EXPECT_EQ(globe::mingwen_xx_sx[11], 238);
  EXPECT_EQ(globe::mingwen_xx_sx.back(), 450);
  EXPECT_EQ(globe::mingwen_sx_fl[1], (std::array<int32_t, 2>{2, 1}));
  // The columns are the four grades of an emblem, lowest first.
  EXPECT_EQ(globe::wenyao_bfb_sz[6], (std::array<int32_t, 4>{10, 20, 28, 35}));
  EXPECT_EQ(globe::wenyao_bfb_sz[9], (std::array<int32_t, 4>{10, 20, 30, 40}));
  EXPECT_EQ(globe::shengxing_need[1], (std::array<int32_t, 3>{1, 2, 3}));
  EXPECT_EQ(globe::shengxing_need[4], (std::array<int32_t, 3>{1, 2, 1}));
  EXPECT_EQ(globe::shengxing_need[5], (std::array<int32_t, 3>{2, 1, 1}));
  EXPECT_EQ(globe::shengxing_need[12], (std::array<int32_t, 3>{2, 1, 1}));
  EXPECT_EQ(globe::zxxx[9], 403.0f);
  EXPECT_EQ(globe::zyyy[3], 559.0f);
  EXPECT_EQ(globe::zyyy[11], -177.0f);

  // The battle tests rest on these entries: 1.7 gives the 170 hp of a revived ally, 1.52 the group
  // heal, and the row 242, 291, 339 the single heal at each star column. A change here changes the
  // expected numbers there.
  EXPECT_EQ(globe::bat_jineng_sh[4][0], 1.7f);
  EXPECT_EQ(globe::bat_jineng_sh[12][2], 1.52f);
  EXPECT_EQ(globe::bat_jineng_gl[4], (std::array<int32_t, 3>{242, 291, 339}));
  EXPECT_EQ(globe::bat_jineng_gl4[1], (std::array<int32_t, 3>{10, 20, 35}));
  for (size_t jid = 0; jid < 15; ++jid) {
    // -1 marks a hero without a value in this table. Comparing both ways also catches a -1 that
    // turns up for any other hero.
    const bool none = jid == 3 || jid == 10 || jid == 14;
    EXPECT_EQ(globe::bat_jineng_gl[jid][0] == -1, none) << jid;
  }
}

// Reads the globals without setting anything up, so it depends on earlier tests in the same
// process leaving no battle running and no changed counters behind.
TEST(GlobeState, StartsIdle) {
  EXPECT_EQ(globe::time_js, -1);
  EXPECT_EQ(globe::jiesuan, -1);
  EXPECT_EQ(globe::ad_int.load(), -1);
  EXPECT_FALSE(dangqian_zhandou().bating);
  EXPECT_EQ(globe::nt_max, 30);
  EXPECT_EQ(globe::nongtian_gain_int, 1000);
  EXPECT_TRUE(globe::ad_string.empty());
  EXPECT_EQ(zhandou_kongjian().bat_image, nullptr);
}

}  // namespace
