/*
 * Hands damaged and sound save records to repair(), which corrects them in place and returns a
 * list of notes about what it changed. An empty list means the record was already within the
 * rules, so the cases check both the corrected fields and, in places, the number of notes. Records
 * are built in memory, with no file or running game involved. Whether the hero behind an emblem
 * exists needs the hero record as well, so that check goes through repair_owners(), which takes
 * both records.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <utility>

#include "core/save_repair.h"

namespace {

// The limits repair() is given. With these defaults the last map index is 30, the last hero jid 14
// and the last emblem skill 39, so a change to the defaults moves the expected values below.
const TableSizes kSizes{};

// Several values sit exactly on their upper limit (xingxing 12, jid 14, skill 39, mingwen 16). A
// check that is off by one would therefore leave a note here.
TEST(SaveRepair, SoundRecordsAreLeftAlone) {
  MyData d;
  d.ditu_sz.push_back(ditu{.level = 1, .id = 0, .shuaxin_time = -1, .ditu_xj = {ditu_xj{.battle = 1, .wid = wupin_id::farm_stone}}});
  juese_data j;
  j.juese_sz = {juese{.level = 2, .xingxing = 12, .jid = 14, .id = 3}};
  j.shangzheng[0] = 3;
  j.max_id = 4;
  shangdian_data s;
  s.sp_sz.resize(10);
  s.time = 310;
  zhuangbei_data z;
  z.zb_sz = {zhuangbei{.pinzhi = 4, .shiyong = 300003, .jinneng = {39, 0}}, zhuangbei{.shiyong = -1}};
  nongtian_data n;
  n.mingwen = {16, 0, 0, 0, 1};
  wupin_data w;
  w.wupin_sz = {{15, 1}, {0, 2}};
  time_data t{.time = 10};
  EXPECT_TRUE(repair(d, kSizes).empty());
  EXPECT_TRUE(repair(j, kSizes).empty());
  EXPECT_TRUE(repair(s, kSizes).empty());
  // A shop with all ten offers keeps its redraw time. Only a short list sets it back to 0.
  EXPECT_EQ(s.time, 310);
  EXPECT_TRUE(repair(z, kSizes).empty());
  EXPECT_TRUE(repair(n, kSizes).empty());
  EXPECT_TRUE(repair(w, kSizes).empty());
  EXPECT_TRUE(repair(t, kSizes).empty());
}

TEST(SaveRepair, MapIndicesMoveToTheNearestValidValue) {
  MyData d;
  d.ditu_in = 31;
  d.ditu_sz.push_back(ditu{.level = 1, .id = -4});
  d.ditu_sz[0].ditu_xj.resize(45);
  // One past the last item id, so the smallest id that has to be moved.
  d.ditu_sz[0].ditu_xj[0] = ditu_xj{.battle = 7, .wid = wupin_id::count};
  const auto notes = repair(d, kSizes);
  EXPECT_EQ(d.ditu_in, 30);
  EXPECT_EQ(d.ditu_sz[0].id, 0);
  EXPECT_EQ(d.ditu_sz[0].ditu_xj.size(), 40u);
  EXPECT_EQ(d.ditu_sz[0].ditu_xj[0].wid, wupin_id::farm_stone);  // the last id
  // An unknown battle value does not go to the nearest valid one: 7 becomes -1, not 1.
  EXPECT_EQ(d.ditu_sz[0].ditu_xj[0].battle, -1);
  // One note per correction: the current map, the map's id, the length of its node list, and the
  // item and battle value of node 0.
  EXPECT_EQ(notes.size(), 5u);
  d.ditu_in = -2;
  repair(d, kSizes);
  EXPECT_EQ(d.ditu_in, 0);
}

TEST(SaveRepair, HeroesAndLineup) {
  juese_data j;
  j.juese_sz = {juese{.xingxing = 13, .jid = 15, .id = 8}, juese{.xingxing = -1, .jid = -1, .id = 2}};
  j.shangzheng = {8, 5, 8, -1, 2, -1};  // 5 is not owned, the second 8 repeats
  j.max_id = 3;
  repair(j, kSizes);
  EXPECT_EQ(j.juese_sz[0].jid, 14);
  EXPECT_EQ(j.juese_sz[0].xingxing, 12);
  EXPECT_EQ(j.juese_sz[1].jid, 0);
  EXPECT_EQ(j.juese_sz[1].xingxing, 0);
  // Rejected heroes leave -1 in their slot. The others are not moved up, so hero 2 stays in the
  // fifth slot.
  EXPECT_EQ(j.shangzheng, (std::array<int32_t, 6>{8, -1, -1, -1, 2, -1}));
  // The saved max_id of 3 lies below the owned id 8, so it is raised to 8 + 1 = 9.
  EXPECT_EQ(j.max_id, 9) << "a new hero must not reuse id 8";
}

TEST(SaveRepair, LevelsAndIdsComeBackToTheRules) {
  // Hero levels stop at the cap of their star index, map levels within the chain's first and
  // last, and a hero id past the socket code's range gets a fresh one the lineup follows.
  const struct {
    int32_t level, xingxing, want;
  } heroes[] = {{107374183, 4, 100}, {INT32_MAX, 0, 100}, {INT32_MIN, 7, 1}, {700, 12, 600}, {146, 5, 145},
                {145, 5, 145}, {2, 3, 2}};
  // The pairs 146 and 145 at star index 5 test both sides of the cap of 145. Star indices 0 and 4
  // share the cap of 100, and levels below 1 rise to 1.
  for (const auto& c : heroes) {
    juese_data j;
    j.juese_sz = {juese{.level = c.level, .xingxing = c.xingxing, .id = 0}};
    j.max_id = 1;
    repair(j, kSizes);
    EXPECT_EQ(j.juese_sz[0].level, c.want) << c.level << " at star index " << c.xingxing;
  }

  juese_data j;
  // Ids that are too large or negative are replaced in record order with ids nobody holds: 0 is
  // taken by the second hero, so the first gets 1 and the third gets 2. The lineup must be
  // rewritten with the same mapping, or it would lose these heroes as not owned.
  j.juese_sz = {juese{.level = 5, .id = 2147483600}, juese{.level = 5, .id = 0}, juese{.level = 5, .id = -9}};
  j.shangzheng = {2147483600, 0, -9, -1, -1, -1};
  j.max_id = 2147483601;
  const auto notes = repair(j, kSizes);
  EXPECT_EQ(j.juese_sz[0].id, 1);
  EXPECT_EQ(j.juese_sz[2].id, 2);
  EXPECT_EQ(j.shangzheng, (std::array<int32_t, 6>{1, 0, 2, -1, -1, -1})) << "the lineup keeps its heroes";
  EXPECT_EQ(j.max_id, 3);
  // Fewer notes than changed values: two ids, two lineup slots and max_id differ from the input.
  EXPECT_EQ(notes.size(), 3u);

  MyData d;
  // Map levels are held between 1 and 961, which is 31 * 31, the level a new game gives its last
  // map. Level 7 stays although a new map at index 1 would start at 4, since only the range is
  // checked.
  d.ditu_sz = {ditu{.level = 107374183, .id = 0}, ditu{.level = 7, .id = 1}, ditu{.level = -1, .id = 2},
               ditu{.level = INT32_MIN, .id = 3}};
  repair(d, kSizes);
  EXPECT_EQ(d.ditu_sz[0].level, 961);
  EXPECT_EQ(d.ditu_sz[1].level, 7);
  EXPECT_EQ(d.ditu_sz[2].level, 1);
  EXPECT_EQ(d.ditu_sz[3].level, 1);
}

TEST(SaveRepair, ItemStacksStayOnePerItem) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  wupin_data w;
  // Ids are moved into range before stacks are joined, so item 99 becomes 15 and its 10 land on a
  // stack one short of the maximum. The two stacks of item 3 give 5 + 1 = 6, and the joined stacks
  // keep the order in which their items first appear.
  w.wupin_sz = {{15, kMax - 1}, {3, 5}, {99, 10}, {-1, 2}, {3, 1}};
  repair(w, kSizes);
  ASSERT_EQ(w.wupin_sz.size(), 3u);
  EXPECT_EQ(w.wupin_sz[0], (wupin{15, kMax})) << "joined stacks saturate";
  EXPECT_EQ(w.wupin_sz[1], (wupin{3, 6}));
  EXPECT_EQ(w.wupin_sz[2], (wupin{0, 2}));

  wupin_data owed;
  // The negative count is raised to 0 before the join, so the result is 0 + 30. Adding first would
  // give -470 and cost the player the good stack.
  owed.wupin_sz = {{4, -500}, {4, 30}};
  EXPECT_EQ(repair(owed, kSizes).size(), 2u) << "a count below zero and the repeat each leave a note";
  EXPECT_EQ(owed.wupin_sz, (std::vector<wupin>{{4, 30}}));
}

TEST(SaveRepair, EmblemsFarmAndClock) {
  zhuangbei_data z;
  // The digits above the last five of shiyong give the socket and the rest the hero id: 100002 is
  // socket 1 of hero 2. Sockets run from 0 to 3, so 400001 is out of range. When two emblems claim
  // the same socket, the earlier one in the list keeps it.
  z.zb_sz = {zhuangbei{.pinzhi = 5, .shiyong = 400001, .jinneng = {-3, 40}},
             zhuangbei{.pinzhi = -1, .shiyong = 100002}, zhuangbei{.shiyong = 100002}, zhuangbei{.shiyong = -7}};
  repair(z, kSizes);
  EXPECT_EQ(z.zb_sz[0].pinzhi, 4);
  EXPECT_EQ(z.zb_sz[0].shiyong, -1) << "there is no fifth socket";
  EXPECT_EQ(z.zb_sz[0].jinneng, (std::vector<int32_t>{0, 39}));
  EXPECT_EQ(z.zb_sz[1].pinzhi, 0);
  EXPECT_EQ(z.zb_sz[1].shiyong, 100002);
  EXPECT_EQ(z.zb_sz[2].shiyong, -1) << "one emblem per socket";
  EXPECT_EQ(z.zb_sz[3].shiyong, -1);

  nongtian_data n;
  n.nongtian_sz = {nongtian{.level = 3, .style = 2}};
  // Achievement targets start at 1, so a 0 is raised while the valid 4 stays.
  n.chengjiu_sz = {0, 4};
  n.mingwen = {17, -1, 0, 0, 0};
  repair(n, kSizes);
  EXPECT_EQ(n.nongtian_sz[0].style, 1);
  EXPECT_EQ(n.chengjiu_sz, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(n.mingwen, (std::array<int32_t, 5>{16, 0, 0, 0, 0}));

  time_data t{.time = -5};
  repair(t, kSizes);
  EXPECT_EQ(t.time, 0);
}

TEST(SaveRepair, ShortShopIsFilledAndRedrawnAtOnce) {
  shangdian_data s;
  // A single offer with an unknown item: it is kept and its item moved to the last id, while the
  // nine missing offers are added with nothing left to buy.
  s.sp_sz = {shangpin{.shuliang = 3, .wid = wupin_id::count + 4, .zhekou = 8}};
  s.time = 900;
  repair(s, kSizes);
  ASSERT_EQ(s.sp_sz.size(), 10u);
  EXPECT_EQ(s.sp_sz[0], (shangpin{.shuliang = 3, .wid = wupin_id::farm_stone, .zhekou = 8}));
  for (size_t i = 1; i < 10; ++i) EXPECT_EQ(s.sp_sz[i].shuliang, 0) << i;
  // Time 0 is already past for the game clock, so the filler offers do not have to wait out the
  // saved 900.
  EXPECT_EQ(s.time, 0);
}

TEST(SaveRepair, TheSummonLevelStaysWhereItsNextCostStillFits) {
  // 1073741823 is 2^30 - 1, the largest level whose double, 2147483646, still fits an int32_t.
  for (auto [in, out] : {std::pair{-5, 0}, {90, 90}, {INT32_MAX, 1073741823}}) {
    shangdian_data s;
    s.sp_sz.assign(10, shangpin{.shuliang = 5, .wid = wupin_id::summon_shard, .zhekou = 7});
    s.zhaohuan_level = in;
    repair(s, kSizes);
    EXPECT_EQ(s.zhaohuan_level, out) << in;
  }
}

TEST(SaveRepair, ShopOffersNeverPayTheBuyerNorSellPastTheirLimit) {
  shangdian_data s;
  s.sp_sz.assign(10, shangpin{.shuliang = 5, .wid = wupin_id::summon_shard, .zhekou = 7});
  s.sp_sz[1] = {.shuliang = 9, .wid = wupin_id::summon_shard, .zhekou = -40};
  s.sp_sz[2] = {.shuliang = -2, .wid = wupin_id::summon_shard, .zhekou = 99};
  s.shuijing = -100;
  s.nt_add = -3;
  // Two bad fields in each of the two offers, plus shuijing and nt_add, make six notes. The eight
  // untouched offers add none.
  EXPECT_EQ(repair(s, kSizes).size(), 6u);
  EXPECT_EQ(s.sp_sz[1], (shangpin{.shuliang = 5, .wid = wupin_id::summon_shard, .zhekou = 0}));
  EXPECT_EQ(s.sp_sz[2], (shangpin{.shuliang = 0, .wid = wupin_id::summon_shard, .zhekou = 10}));
  EXPECT_EQ(s.shuijing, 0);
  EXPECT_EQ(s.nt_add, 0);
}

}  // namespace

namespace {

TEST(SaveRepair, AwakeningStaysUnderTheStarsLimitAndEmblemsOfNoHeroComeLoose) {
  juese_data j;
  // The limit follows xingxing: at 5 an awakening of 9 drops to 5, at 3 none is allowed, and at 12
  // the negative value rises to 0.
  j.juese_sz = {juese{.level = 1, .xingxing = 5, .jid = 0, .id = 0, .juexing = 9},
                juese{.level = 1, .xingxing = 3, .jid = 0, .id = 2, .juexing = 4},
                juese{.level = 1, .xingxing = 12, .jid = 0, .id = 3, .juexing = -2}};
  j.max_id = 4;
  repair(j, kSizes);
  EXPECT_EQ(j.juese_sz[0].juexing, 5);
  EXPECT_EQ(j.juese_sz[1].juexing, 0) << "no awakening below six stars";
  EXPECT_EQ(j.juese_sz[2].juexing, 0);

  // Hero 1 was used up and keeps her emblem; hero 7 never existed.
  zhuangbei_data z;
  z.zb_sz = {zhuangbei{.shiyong = 100001}, zhuangbei{.shiyong = 200007}, zhuangbei{.shiyong = 3}, zhuangbei{.shiyong = -1}};
  // An id below max_id was handed out at some time, so hero 1 passes although she is not in the
  // list. Id 7 is not below 4, so 200007 comes loose and leaves the only note.
  const auto notes = repair_owners(z, &j);
  EXPECT_EQ(notes.size(), 1u);
  EXPECT_EQ(z.zb_sz[0].shiyong, 100001);
  EXPECT_EQ(z.zb_sz[1].shiyong, -1);
  EXPECT_EQ(z.zb_sz[2].shiyong, 3);
  // A null hero record means that no hero was ever chosen, so even the emblem kept a moment ago is
  // taken off.
  repair_owners(z, nullptr);
  EXPECT_EQ(z.zb_sz[0].shiyong, -1) << "without heroes no emblem has an owner";
}

}  // namespace
