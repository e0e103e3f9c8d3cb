/*
 * Checks how a map's node list is filled, emptied, refilled, drawn and tapped, against a real game
 * started headless. The tests set fields of the game's data directly, then call ditu_dis, which
 * drops spent nodes, refills an emptied map or starts its countdown, and redraws the labels and
 * buttons. The state they turn on is data.ditu_in, the current map, and two fields of that map:
 * shuaxin_cs counts refills and doubles as the cleared mark, while shuaxin_time is -1 or the clock
 * second at which the refill is due. A node with battle -1 is spent and waits for the next redraw
 * to remove it.
 */
#include <gtest/gtest.h>

#include "adventure/adventure_rig.h"
#include "battle/zhandou.h"
#include "core/json_save_load_module.h"
#include "core/record_rules.h"

namespace {

TEST(Maps, NewRecordsHoldItemNodesByLevelAndOneBattleNode) {
  AdventureRig r;
  // The expected level is (map + 1) squared: map 4 gives 5 * 5 = 25 and map 30 gives 31 * 31 =
  // 961. The item count grows more slowly and is 11 for both of those maps.
  struct Case {
    int map, level, items;
  } const cases[] = {{0, 1, 5}, {1, 4, 6}, {2, 9, 8}, {3, 16, 10}, {4, 25, 11}, {30, 961, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    const ditu d = r.game->xin_ditu(c.map);
    EXPECT_EQ(d.level, c.level);
    EXPECT_EQ(d.id, c.map);
    EXPECT_EQ(d.shuaxin_cs, 0);
    EXPECT_EQ(d.shuaxin_time, -1);
    // The extra one is the battle node, which stands last. This is an ASSERT because the loop
    // below indexes the list by c.items.
    ASSERT_EQ(d.ditu_xj.size(), static_cast<size_t>(c.items + 1));
    for (int k = 0; k < c.items; ++k) {
      const ditu_xj& x = d.ditu_xj[k];
      EXPECT_EQ(x.battle, 0);  // never an emblem node in a first fill
      EXPECT_GE(x.geshu, 1);
      EXPECT_LE(x.geshu, 4);
      const wupin_gouzao& w = globe::wupin_gouzao_sz[x.wid];
      EXPECT_EQ(x.shuliang, w.shuliang);
      EXPECT_EQ(x.name, w.name + " " + std::to_string(w.shuliang));
      EXPECT_EQ(x.pic, w.pic);
    }
    const ditu_xj& b = d.ditu_xj.back();
    EXPECT_EQ(b.battle, 1);
    EXPECT_EQ(b.name, "进入战斗");
    EXPECT_EQ(b.pic, "bat");
    EXPECT_EQ(b.geshu, 1);
    EXPECT_EQ(b.bat_sz, (std::vector<int32_t>{1, 2}));
  }
}

// The expected nodes are worked out by replaying the random draws, so a changed order or number of
// draws in chongzai_ditu fails here even if the nodes still look plausible.
TEST(Maps, ARefillDrawsItemThenEmblemChanceThenCollectionsAndKeepsWhatIsLeft) {
  AdventureRig r;
  r.game->data.ditu_in = 3;  // ten nodes a fill
  ditu& d = r.current();
  const ditu_xj kept = d.ditu_xj[0];
  // This drops the battle node too, so the refill has to add one: 1 kept + 10 drawn + 1 battle =
  // 12.
  d.ditu_xj.resize(1);
  // A copy of the generator, taken before the refill. It yields the same numbers the game is about
  // to draw, without advancing the game's own.
  lv::Random replay = r.host->rng();
  r.game->chongzai_ditu();

  ASSERT_EQ(d.ditu_xj.size(), 12u);
  EXPECT_EQ(d.ditu_xj[0], kept);
  EXPECT_EQ(d.shuaxin_cs, 1);
  for (int k = 1; k <= 10; ++k) {
    const int32_t w = globe::tian_wp_sz[replay.range(0, 10)];
    const ditu_xj& x = d.ditu_xj[k];
    // One draw in four makes an emblem node. The item has been drawn by then even if it goes
    // unused, and an emblem draws no collection count, so the two branches consume different
    // numbers of draws.
    if (replay.range(0, 4) != 0) {
      EXPECT_EQ(x.battle, 0);
      EXPECT_EQ(x.wid, w);
      EXPECT_EQ(x.geshu, replay.range(1, 5));
    } else {
      EXPECT_EQ(x.battle, 2);
      EXPECT_EQ(x.name, "清风文耀");
      EXPECT_EQ(x.pic, "wenyao0");
      EXPECT_EQ(x.geshu, 1);
    }
  }
  EXPECT_EQ(d.ditu_xj.back().battle, 1);
  EXPECT_NE(r.read("save.json").find("\"shuaxin_cs\": 1"), std::string::npos);
}

TEST(Maps, TheFirstEmptyingRefillsAtOnceTheSecondWaitsTenSeconds) {
  AdventureRig r;
  zhuye& z = *r.game;
  r.spend_all();
  // shuaxin_cs is still 0 here, which is why the emptied map refills within this call instead of
  // counting down.
  z.ditu_dis();
  EXPECT_EQ(r.current().shuaxin_cs, 1);
  EXPECT_EQ(r.current().shuaxin_time, -1);
  EXPECT_EQ(r.current().ditu_xj.size(), 6u);
  EXPECT_EQ(z.text(slot::txt::map_status)->text, "梦幻之城");
  EXPECT_EQ(z.re_max_ditu(), 1);

  r.spend_all();
  // The same call with shuaxin_cs now 1: the list stays empty, and the refill is due at clock +
  // 10.
  z.ditu_dis();
  EXPECT_TRUE(r.current().ditu_xj.empty());
  EXPECT_EQ(r.current().shuaxin_time, z.tima_data.time + 10);
  EXPECT_EQ(z.text(slot::txt::map_status)->text, "梦幻之城 [刷新倒计时:10]");
  for (const lv::Control* b : z.list_button_ditu) EXPECT_FALSE(shown(b));

  r.counted_seconds(9);
  EXPECT_EQ(z.text(slot::txt::map_status)->text, "梦幻之城 [刷新倒计时:1]");
  r.counted_seconds(1);  // the tick refills the current map when the countdown reaches 0
  EXPECT_EQ(r.current().shuaxin_cs, 2);
  EXPECT_EQ(r.current().shuaxin_time, -1);
  EXPECT_EQ(z.text(slot::txt::map_status)->text, "梦幻之城");
  EXPECT_TRUE(shown(z.list_button_ditu[0]));
}

TEST(Maps, TheWaitGrowsWithEachRefillUpToFiveMinutes) {
  AdventureRig r;
  // The pairs follow 5 * k * (k + 1) seconds, capped at 300: k = 7 gives 280, k = 8 would give 360
  // and is cut. With k = 2000000000 the product is far beyond 32 bits, so the cap has to hold
  // there as well.
  const std::pair<int32_t, int32_t> waits[] = {{1, 10}, {2, 30}, {3, 60}, {4, 100}, {7, 280},
                                               {8, 300}, {9, 300}, {2000000000, 300}};
  for (auto [k, wait] : waits) {
    SCOPED_TRACE(k);
    r.current().shuaxin_cs = k;
    // Without this reset the countdown left by the previous pair would still be running, and no
    // new wait would be worked out.
    r.current().shuaxin_time = -1;
    r.spend_all();
    r.game->ditu_dis();
    EXPECT_EQ(r.current().shuaxin_time - r.game->tima_data.time, wait);
  }
}

TEST(Maps, DamagedTimesAndCountsNeitherWrapNorLeaveAnEmptyMapStuck) {
  AdventureRig r;
  zhuye& z = *r.game;
  // Three refills mean a wait of 60. At clock 100 that ends at 160; at INT32_MAX - 5 the sum would
  // wrap, so it stops at INT32_MAX. The negative times other than -1 must count as no countdown.
  struct Case {
    int32_t clock, shuaxin_cs, shuaxin_time;
    int32_t countdown;  // where the emptied map's countdown ends
  } const cases[] = {
      {INT32_MAX - 5, 3, -1, INT32_MAX},
      {100, 3, INT32_MIN, 160},
      {100, 3, -7, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shuaxin_time);
    z.tima_data.time = c.clock;
    r.current().shuaxin_cs = c.shuaxin_cs;
    r.current().shuaxin_time = c.shuaxin_time;
    z.ditu_dis();
    EXPECT_EQ(z.text(slot::txt::map_status)->text, "梦幻之城");
    r.spend_all();
    z.ditu_dis();
    EXPECT_EQ(r.current().shuaxin_time, c.countdown);
    // A fresh fill, so that the next case again begins with a map that has nodes and checks the
    // plain status text first.
    r.current().ditu_xj = z.xin_ditu(0).ditu_xj;
  }
  r.current().shuaxin_cs = INT32_MAX;
  z.chongzai_ditu();
  EXPECT_EQ(r.current().shuaxin_cs, INT32_MAX);
}

TEST(Maps, MovingUpNeedsAClearedMapMovingDownNeverDoes) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.data.ditu_in = 1;
  z.ditu_dis();
  z.qiehuan_ditu(0);  // toward map 2
  EXPECT_EQ(z.data.ditu_in, 1);
  EXPECT_TRUE(r.notice("要通关当前地图(即清空),才能进入下一个地图"));
  EXPECT_TRUE(r.feed_has("要通关当前地图(即清空),才能进入下一个地图"));

  z.qiehuan_ditu(1);  // back to map 0
  EXPECT_EQ(z.data.ditu_in, 0);
  EXPECT_EQ(z.button(slot::but::map_name)->text_child(0)->text, "梦幻之城");

  // One refill is what marks map 0 as cleared, so the same move that map 1 refused now succeeds.
  r.current().shuaxin_cs = 1;
  z.qiehuan_ditu(0);
  EXPECT_EQ(z.data.ditu_in, 1);
  z.qiehuan_ditu(0);  // map 1 itself is not cleared
  EXPECT_EQ(z.data.ditu_in, 1);
}

TEST(Maps, MovingIsLockedForFourCountedSecondsAfterASweepStep) {
  AdventureRig r;
  zhuye& z = *r.game;
  // Map 0 counts as cleared, which leaves the sweep lock as the reason for the refusal below.
  // Three seconds after the step still blocks; four no longer does.
  r.current().shuaxin_cs = 1;
  z.saodang_time = z.tima_data.time - 3;
  z.qiehuan_ditu(0);
  EXPECT_EQ(z.data.ditu_in, 0);
  EXPECT_TRUE(r.notice("扫荡中,请稍等一会儿"));
  z.saodang_time = z.tima_data.time - 4;
  z.qiehuan_ditu(0);
  EXPECT_EQ(z.data.ditu_in, 1);
}

TEST(Maps, TheClearedCountIsTheFirstMapNeverRefilled) {
  AdventureRig r;
  zhuye& z = *r.game;
  EXPECT_EQ(z.re_max_ditu(), 0);
  for (int i = 0; i < 3; ++i) r.map(i).shuaxin_cs = 1;
  EXPECT_EQ(z.re_max_ditu(), 3);
  // With no unrefilled map left to find, the answer is 0, the same as for a new game. Callers
  // can't tell the two apart by this number.
  for (auto& d : z.data.ditu_sz) d.shuaxin_cs = 2;
  EXPECT_EQ(z.re_max_ditu(), 0);
}

TEST(MapView, DirectionButtonsShowOnlyNeighbours) {
  AdventureRig r;
  zhuye& z = *r.game;
  struct Case {
    int map;
    std::vector<std::pair<int, std::string>> shown;  // direction, neighbour's name
  } const cases[] = {{0, {{0, "勇者之路"}}},
                     {30, {{0, "天空之城8"}}},
                     {5, {{1, "死亡沼泽"}, {3, "龙之谷1"}}},
                     {21, {{1, "天空之城1"}, {2, "古墓6"}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    z.data.ditu_in = c.map;
    z.ditu_dis();
    EXPECT_EQ(z.button(slot::but::map_name)->text_child(0)->text, globe::ditu_gouzao_sz[c.map].name);
    for (int k = 0; k < 4; ++k) {
      // A direction missing from the case's list means its button must be hidden, so unexpected
      // neighbours fail too.
      auto it = std::find_if(c.shown.begin(), c.shown.end(), [k](auto& s) { return s.first == k; });
      EXPECT_EQ(shown(z.button(slot::but::direction(k))), it != c.shown.end()) << "direction " << k;
      if (it != c.shown.end()) {
        EXPECT_EQ(z.button(slot::but::direction(k))->text_child(0)->text, it->second);
      }
    }
  }
}

TEST(MapView, NodeButtonsShowIconLabelAndCollectionsLeft) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.ditu_dis();
  const auto& nodes = r.current().ditu_xj;
  for (size_t i = 0; i < z.list_button_ditu.size(); ++i) {
    lv::Control* b = z.list_button_ditu[i];
    // There are more buttons than nodes; those past the end of the list must be hidden, and the
    // next line keeps them from indexing nodes.
    ASSERT_EQ(shown(b), i < nodes.size()) << i;
    if (i >= nodes.size()) continue;
    EXPECT_EQ(b->image_child(2)->picture, nodes[i].pic);
    EXPECT_EQ(b->text_child(0)->text, nodes[i].name);
    EXPECT_EQ(b->text_child(1)->text, std::to_string(nodes[i].geshu));
  }
}

// An item node of 500 experience with three collections left.
ditu_xj jingyan_node() {
  // Fixed amounts keep the sums exact: one collection gives 500, all three 1500. The tests insert
  // it at the front, so its index is 0 whatever the random fill drew.
  return {.battle = 0, .wid = wupin_id::experience, .shuliang = 500, .name = "经验 500", .geshu = 3, .pic = "wid0", .bat_sz = {}};
}

TEST(NodeActions, ATapCollectsOneBatchAndTheLastSpendsTheNode) {
  AdventureRig r;
  zhuye& z = *r.game;
  r.current().ditu_xj.insert(r.current().ditu_xj.begin(), jingyan_node());
  z.ditu_click(0, 0);
  EXPECT_EQ(z.wupin_count(wupin_id::experience), 500);
  EXPECT_EQ(r.current().ditu_xj[0].geshu, 2);
  EXPECT_TRUE(r.notice("获得:经验 500"));
  EXPECT_TRUE(r.feed_has("获得:经验 500"));
  EXPECT_NE(r.read("wupin.json").find("\"count\": 500"), std::string::npos);
  EXPECT_NE(r.read("save.json").find("\"geshu\": 2"), std::string::npos);

  const size_t before = r.current().ditu_xj.size();
  z.ditu_click(0, 0);
  z.ditu_click(0, 0);
  EXPECT_EQ(z.wupin_count(wupin_id::experience), 1500);
  EXPECT_EQ(r.current().ditu_xj.size(), before - 1);  // spent and pruned by the redraw
  EXPECT_NE(r.current().ditu_xj[0].name, "经验 500");
}

TEST(NodeActions, SweepModeGrantsEveryCollectionLeftAtOnce) {
  AdventureRig r;
  zhuye& z = *r.game;
  r.current().ditu_xj.insert(r.current().ditu_xj.begin(), jingyan_node());
  z.ditu_click(0, 1);
  EXPECT_EQ(z.wupin_count(wupin_id::experience), 1500);
  EXPECT_EQ(r.current().ditu_xj[0].battle, -1);
  // geshu falls by one although all three collections were paid out. It is battle, set to -1, that
  // marks the node as spent, and the node is still in the list after the sweep step.
  EXPECT_EQ(r.current().ditu_xj[0].geshu, 2);
}

TEST(NodeActions, AnEmblemNodeGivesAFreshEmblemAndGoes) {
  AdventureRig r;
  zhuye& z = *r.game;
  // A copy made before the emblem node is added, so the comparison at the end shows that this node
  // went and the others stayed untouched.
  ditu d = r.current();
  z.add_ditu_zb(r.current(), 3, "清风文耀");
  const size_t n = r.current().ditu_xj.size();
  z.ditu_click(static_cast<int32_t>(n - 1), 0);
  ASSERT_EQ(z.zhuangbei_data.zb_sz.size(), 1u);
  const zhuangbei& e = z.zhuangbei_data.zb_sz[0];
  EXPECT_EQ(e.pinzhi, 0);
  EXPECT_EQ(e.shiyong, -1);
  EXPECT_EQ(e.jinneng, (std::vector<int32_t>{0}));
  EXPECT_EQ(r.current().ditu_xj, d.ditu_xj);
  EXPECT_NE(r.read("zhuangbei.json").find("\"pinzhi\": 0"), std::string::npos);
}

TEST(NodeActions, AtTheEmblemCapTheNodePaysReforgeStonesAndTheMapStillEmptiesAndRefills) {
  // The bag stops where the saved file is still sure to load again; the node is taken all the
  // same, by a tap and by a sweep, so the map's income never stops.
  const std::string said = "文耀已满,改为获得:重铸石 100";
  for (int32_t dian : {0, 1}) {
    SCOPED_TRACE(dian);
    AdventureRig r;
    zhuye& z = *r.game;
    z.zhuangbei_data.zb_sz.assign(kWenyaoShangxian, zhuangbei{.style = 0, .pinzhi = 0, .shiyong = -1, .jinneng = {0}});
    ditu& d = r.current();
    r.spend_all();  // the map already refilled once, everything but one emblem node taken
    // With 0 here the emptied map would refill at once, and the countdown checked below would
    // never start.
    d.shuaxin_cs = 1;
    z.add_ditu_zb(d, 1, "清风文耀");
    const int32_t at = static_cast<int32_t>(d.ditu_xj.size() - 1);
    const int64_t stones = z.wupin_count(wupin_id::reforge_stone);
    z.ditu_click(at, dian);
    EXPECT_EQ(z.zhuangbei_data.zb_sz.size(), kWenyaoShangxian);
    EXPECT_EQ(z.wupin_count(wupin_id::reforge_stone), stones + 100);
    EXPECT_EQ(d.ditu_xj[at].battle, -1);
    EXPECT_TRUE(r.feed_has(said));
    if (dian == 0) {
      EXPECT_TRUE(r.notice(said));
      EXPECT_NE(r.read("wupin.json").find("\"wid\": 1"), std::string::npos);
    }
    // Empty now: the upkeep starts its countdown (10 s after a second emptying), then it refills.
    z.ditu_dis();
    EXPECT_TRUE(d.ditu_xj.empty());
    EXPECT_EQ(d.shuaxin_time, z.tima_data.time + 10);
    // One second more than the countdown of 10, so the refill has taken place by the time it is
    // checked.
    r.counted_seconds(11);
    EXPECT_EQ(d.shuaxin_cs, 2);
    EXPECT_FALSE(d.ditu_xj.empty());
  }
}

TEST(NodeActions, TheBattleNodeOpensTheLineup) {
  AdventureRig r;
  zhuye& z = *r.game;
  // Cleared first so that "ditu" can't be left over from earlier; the tap itself has to set it.
  dangqian_zhandou().bat_style.clear();
  z.ditu_click(static_cast<int32_t>(r.current().ditu_xj.size() - 1), 0);
  EXPECT_EQ(dangqian_zhandou().bat_style, "ditu");
  EXPECT_TRUE(shown(z.button(slot::but::lineup_panel)));
  EXPECT_EQ(r.current().ditu_xj.back().battle, 1);  // spent only by a won fight
}

TEST(NodeActions, TapsOffTheListOrOnASpentNodeChangeNothingElse) {
  AdventureRig r;
  zhuye& z = *r.game;
  r.current().ditu_xj[0].battle = -1;
  r.current().ditu_xj[0].geshu = 0;
  const MyData before = z.data;
  const wupin_data items = z.wp_data;
  // The map holds six nodes, so 6 is the first index past the end. The tapped index is stored in
  // ditu_xq_int even when it is out of range, so code reading that field must check it against the
  // list.
  for (int32_t sz : {-1, 6, 40, 1 << 30}) {
    z.ditu_click(sz, 0);
    EXPECT_EQ(z.ditu_xq_int, sz);
    EXPECT_EQ(z.data, before);
  }
  z.ditu_click(0, 1);
  EXPECT_EQ(z.data, before);
  EXPECT_EQ(z.wp_data, items);
}

TEST(MapView, ADamagedCurrentMapIndexFallsBackToTheFirstMap) {
  AdventureRig r;
  zhuye& z = *r.game;
  // Valid maps are 0 to 30, so 31 is the first index past the end. Drawing, tapping and moving are
  // run in turn on the damaged value, and the index must end up within range.
  for (int32_t bad : {31, -1, 1 << 30}) {
    z.data.ditu_in = bad;
    z.ditu_dis();
    z.ditu_click(0, 0);
    z.qiehuan_ditu(0);
    EXPECT_GE(z.data.ditu_in, 0);
    EXPECT_LT(z.data.ditu_in, 31);
  }
}

}  // namespace
