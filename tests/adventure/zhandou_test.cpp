/*
 * Drives the game object through an AdventureRig: a test writes lineup, level, map or node fields
 * directly, calls the fight, settlement or sweep entry point, then reads back battle state,
 * controls, feed lines or the written save. Battle state is reached through dangqian_zhandou() and
 * its controls through zhandou_kongjian(), not through the rig, so tests that get a battle running
 * switch bating off before they end. Settlement tests mostly skip the battle and hand made-up
 * damage to settle. Sweeps advance as the rig runs ticks or seconds, so a sweep's results must be
 * read after time has passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "adventure/adventure_rig.h"
#include "battle/bat_sudu.h"
#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"

namespace {

// A hero of the player's, owned and in lineup place `place` (or left out with -1).
void add_hero(zhuye& z, int32_t jid, int32_t level, int place) {
  // The lineup stores hero ids, not indexes into juese_sz. The current max_id is therefore used
  // for both the new record and its place, and is raised last; raising it earlier would leave the
  // place naming a hero nobody owns.
  auto& j = *z.juese_data;
  j.juese_sz.push_back({.level = level, .xingxing = 3, .jid = jid, .id = j.max_id, .juexing = 0});
  if (place >= 0) j.shangzheng[place] = j.max_id;
  j.max_id += 1;
}

// Runs the fight button's set-up for a map battle.
void fight(zhuye& z) {
  // A successful set-up leaves bating true, so it is cleared here to let one test call this
  // several times in a row.
  dangqian_zhandou().bat_style = "ditu";
  dangqian_zhandou().bating = false;
  z.jinruzhandou();
}

// Reduces the turn queue to combatant numbers in acting order. Player slots count from 0 and
// enemies from 6, so {1, 0, 6} means the second hero, then the first, then the first enemy.
std::vector<int32_t> order(const std::vector<bat_sudu>& sz) {
  std::vector<int32_t> out;
  for (const bat_sudu& b : sz) out.push_back(b.wid);
  return out;
}

TEST(BattleSetup, OneHeroAgainstTheFirstMap) {
  AdventureRig r;
  zhuye& z = *r.game;
  // 0 is the starter's id here, not a flag; an empty place holds -1.
  z.juese_data->shangzheng[0] = 0;
  fight(z);
  ASSERT_EQ(dangqian_zhandou().list_players.size(), 1u);
  ASSERT_EQ(dangqian_zhandou().list_enemys.size(), 1u);
  const shuxing_obj& e = dangqian_zhandou().list_enemys[0];
  EXPECT_EQ(e.jid, 0);
  EXPECT_EQ(e.level, 1);
  EXPECT_EQ(e.xingxing, 4);
  EXPECT_EQ(e.wid, 6);
  EXPECT_EQ(dangqian_zhandou().list_bat_sudu_sz.size(), 2u);
  EXPECT_TRUE(dangqian_zhandou().bating);
  EXPECT_EQ(dangqian_zhandou().bat_id, 0);
  EXPECT_EQ(dangqian_zhandou().huihe_int, 1);
  // No tick has run yet, so the log holds just the heading of round 1.
  EXPECT_EQ(dangqian_zhandou().bat_rizhi_sz, (std::vector<std::string>{"[第1回合]\n"}));
  ASSERT_NE(zhandou_kongjian().huihe_txt, nullptr);
  EXPECT_EQ(zhandou_kongjian().huihe_txt->text, "第1回合");
  EXPECT_TRUE(shown(z.image(slot::img::battle_screen)));
  // Cards 0 to 5 belong to the player's slots and 6 to 11 to the enemies. With one fighter a side,
  // just 0 and 6 show. The size is asserted because the lines below index the list directly.
  ASSERT_EQ(zhandou_kongjian().list_battle_player.size(), 12u);
  for (int s = 0; s < 12; ++s) EXPECT_EQ(shown(zhandou_kongjian().list_battle_player[s]), s == 0 || s == 6) << s;
  EXPECT_EQ(zhandou_kongjian().list_battle_player[6]->image_child(1)->picture, "juese/0");
  dangqian_zhandou().bating = false;
}

TEST(BattleSetup, EnemiesFollowTheMapsRowAndLevel) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.juese_data->shangzheng[0] = 0;
  // Each row gives a map index, the enemy ids in slot order and their common level. The levels fit
  // (map + 1) squared: map 1 gives 4, map 2 gives 9 and map 30 gives 31 × 31 = 961.
  struct Case {
    int map;
    std::vector<int32_t> jids;
    int level;
  } const cases[] = {{1, {0, 1, 2, 3}, 4}, {2, {10, 7, 3, 12, 9, 4}, 9}, {30, {10, 12, 5, 13, 4, 14}, 961}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // One rig serves all the cases, so every fight after the first must replace the enemies and
    // the turn queue of the one before. For map 1 the queue must hold 1 + 4 = 5 entries; leftovers
    // would make it longer.
    z.data.ditu_in = c.map;
    fight(z);
    std::vector<int32_t> jids;
    for (const shuxing_obj& e : dangqian_zhandou().list_enemys) {
      jids.push_back(e.jid);
      EXPECT_EQ(e.level, c.level);
      EXPECT_EQ(e.xingxing, zhuye::leveltoxingxing(c.level));
    }
    EXPECT_EQ(jids, c.jids);
    EXPECT_EQ(dangqian_zhandou().list_bat_sudu_sz.size(), 1 + c.jids.size());  // set up again, nothing left over
  }
  dangqian_zhandou().bating = false;
}

TEST(BattleSetup, AGapInTheLineupIsClosedForTheFightButKeptInTheSave) {
  AdventureRig r;
  zhuye& z = *r.game;
  add_hero(z, 5, 30, 3);
  z.juese_data->shangzheng[0] = -1;  // the starter moved from the first place to the second
  z.juese_data->shangzheng[1] = 0;
  // A copy taken before the fight, so the last comparison shows that closing the gap happened in
  // the battle lists and not in the stored lineup.
  const auto saved = z.juese_data->shangzheng;
  fight(z);
  ASSERT_EQ(dangqian_zhandou().list_players.size(), 2u);
  EXPECT_EQ(dangqian_zhandou().list_players[0].jid, 0);  // place 1 fights in slot 0
  EXPECT_EQ(dangqian_zhandou().list_players[1].jid, 5);  // place 3 in slot 1
  for (size_t k = 0; k < 2; ++k) EXPECT_EQ(dangqian_zhandou().list_players[k].wid, static_cast<int32_t>(k));
  // The turn queue has to use the closed-up slot numbers too. Had the hero from place 3 kept that
  // number, a wid of 3 would appear here.
  for (const bat_sudu& b : dangqian_zhandou().list_bat_sudu_sz) EXPECT_TRUE(b.wid < 2 || b.wid == 6) << b.wid;
  ASSERT_EQ(zhandou_kongjian().list_battle_player.size(), 12u);
  for (int s = 0; s < 6; ++s) EXPECT_EQ(shown(zhandou_kongjian().list_battle_player[s]), s < 2) << s;
  EXPECT_EQ(zhandou_kongjian().list_battle_player[1]->image_child(1)->picture, "juese/5");
  EXPECT_EQ(z.juese_data->shangzheng, saved);
  dangqian_zhandou().bating = false;
}

TEST(BattleSetup, EqualSpeedsKeepLineupSlotsThenEnemies) {
  AdventureRig r;
  zhuye& z = *r.game;
  // Level 1 heroes of one class share the enemy's speed on the first map.
  add_hero(z, 1, 1, 2);
  // Both heroes must be level 1 for the tie; the added one stands in place 2 and so fights in slot
  // 1.
  z.juese_data->juese_sz[0].level = 1;
  z.juese_data->shangzheng[0] = 0;
  fight(z);
  ASSERT_EQ(dangqian_zhandou().list_bat_sudu_sz.size(), 3u);
  // With the queue sorted by speed, equal first and last entries mean all three are equal, so the
  // order checked next comes from the tie rule alone.
  EXPECT_EQ(dangqian_zhandou().list_bat_sudu_sz[0].sudu, dangqian_zhandou().list_bat_sudu_sz[2].sudu);
  EXPECT_EQ(order(dangqian_zhandou().list_bat_sudu_sz), (std::vector<int32_t>{0, 1, 6}));

  // Raising the second hero to level 50 moves wid 1 to the front, while 0 and 6 still tie and keep
  // their order.
  z.juese_data->juese_sz[1].level = 50;  // the faster one goes first
  fight(z);
  EXPECT_EQ(order(dangqian_zhandou().list_bat_sudu_sz), (std::vector<int32_t>{1, 0, 6}));
  dangqian_zhandou().bating = false;
}

TEST(BattleSetup, AnEmptyLineupRefusesTheFight) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.qingkong_shangzhen();  // the starter taken out again
  fight(z);
  EXPECT_TRUE(r.notice("至少上阵一个角色啦!"));
  // A refusal must leave nothing half started: no running flag, no fighters and no battle screen.
  EXPECT_FALSE(dangqian_zhandou().bating);
  EXPECT_TRUE(dangqian_zhandou().list_players.empty());
  EXPECT_FALSE(shown(z.image(slot::img::battle_screen)));
}

TEST(BattleSetup, ALineupIdOfNoOwnedHeroFightsAsTheFirstHero) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.juese_data->shangzheng[0] = -1;  // only the stale id stands in the lineup
  // With every other place empty, the single fighter that appears can come from nowhere but this
  // unknown id, which falls back to the first entry of juese_sz.
  z.juese_data->shangzheng[4] = 999;
  fight(z);
  ASSERT_EQ(dangqian_zhandou().list_players.size(), 1u);
  EXPECT_EQ(dangqian_zhandou().list_players[0].jid, z.juese_data->juese_sz[0].jid);
  dangqian_zhandou().bating = false;
}

// Settlement with combatants that dealt the given damage.
void settle(zhuye& z, int32_t result, std::vector<int64_t> players, std::vector<int64_t> enemies) {
  // Clearing both lists first makes the number of result rows depend on the arguments alone. A
  // result of 1 is a win and 0 a loss.
  dangqian_zhandou().list_players.clear();
  dangqian_zhandou().list_enemys.clear();
  // The tuples carry pointers, so push_back below fills the real battle lists rather than copies.
  // The first element names std::tuple so that the type of the braced list can be deduced; the
  // second then converts to it.
  for (auto [side, dealt, jid] : {std::tuple{&dangqian_zhandou().list_players, &players, 2}, {&dangqian_zhandou().list_enemys, &enemies, 3}})
    for (int64_t d : *dealt) {
      // Just the id and the damage dealt are set; the other fields keep their defaults.
      shuxing_obj u;
      u.jid = jid;
      u.shanghai = d;
      side->push_back(u);
    }
  z.jiesuan(result);
}

// Hidden rows are left out, so the length of the result is also the number of player rows shown,
// and an empty string stands for a visible row without the mark.
std::vector<std::string> mvp_marks(zhuye& z) {
  std::vector<std::string> out;
  for (int i = 0; i < 6; ++i)
    if (shown(z.image(slot::img::result_row_player(i)))) out.push_back(z.image(slot::img::result_row_player(i))->text_child(1)->text);
  return out;
}

TEST(Settlement, TheMvpIsTheTopDamageAndTiesGoToTheLaterOne) {
  AdventureRig r;
  zhuye& z = *r.game;
  dangqian_zhandou().bat_style = "ditu";
  // Rows 1 and 2 tie at 90000 and the later one takes the mark. The bars are scaled against that
  // top value, so row 2 is full and row 3 gets 7 / 90000. Damage of 90000 is printed as 9w, while
  // 5 stays as it is.
  settle(z, 0, {5, 90000, 90000, 7}, {3});
  EXPECT_EQ(mvp_marks(z), (std::vector<std::string>{"", "", "MVP", ""}));
  EXPECT_EQ(z.image(slot::img::result_row_player_0)->text_child(0)->text, "伤害:5");
  EXPECT_EQ(z.image(slot::img::result_row_player(1))->text_child(0)->text, "伤害:9w");
  EXPECT_FLOAT_EQ(z.image(slot::img::result_row_player(2))->image_child(3)->scale.x, 1);
  EXPECT_FLOAT_EQ(z.image(slot::img::result_row_player(3))->image_child(3)->scale.x, 7.0f / 90000);
  EXPECT_TRUE(shown(z.image(slot::img::result_row_enemy_0)));
  EXPECT_FALSE(shown(z.image(slot::img::result_row_enemy(1))));
  EXPECT_EQ(z.text(slot::txt::result_word)->text, "失败");
  EXPECT_EQ(z.text(slot::txt::result_message)->text, "很遗憾,请提升自己.");
  EXPECT_TRUE(shown(z.button(slot::but::result_panel)));
  EXPECT_FALSE(shown(z.button(slot::but::lineup_panel)));

  // With no damage at all the tie rule does not apply: the mark stays on the first row. The bar
  // must come out as 0, although 0 / 0 would not give a usable scale. The enemy row shown by the
  // previous settlement has to disappear as well.
  settle(z, 0, {0, 0}, {});
  EXPECT_EQ(mvp_marks(z), (std::vector<std::string>{"MVP", ""}));
  EXPECT_FLOAT_EQ(z.image(slot::img::result_row_player_0)->image_child(3)->scale.x, 0);
  for (int j = 0; j < 6; ++j) EXPECT_FALSE(shown(z.image(slot::img::result_row_enemy(j))));
}

TEST(Settlement, AWonMapBattleSpendsItsNodeAndEmptiesTheMap) {
  AdventureRig r;
  zhuye& z = *r.game;
  // A reference to the map's own list, so the size checked after ditu_dis reflects the removal of
  // the nodes marked -1. The loop stops one short to keep the battle node at the end.
  auto& nodes = r.current().ditu_xj;
  for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].battle = -1;  // items collected
  z.ditu_dis();
  ASSERT_EQ(nodes.size(), 1u);
  // A copy of the whole save data: a lost battle may not change any part of it.
  const MyData loss_before = z.data;
  settle(z, 0, {1}, {1});
  EXPECT_EQ(z.data, loss_before);

  // The click selects the node and the fight's set-up remembers it, so both must come before the
  // settlement for the win to know which node to spend.
  z.ditu_click(0, 0);
  z.juese_data->shangzheng[0] = 0;
  z.jinruzhandou();
  dangqian_zhandou().bating = false;
  settle(z, 1, {1}, {1});
  EXPECT_EQ(z.text(slot::txt::result_word)->text, "胜利");
  EXPECT_EQ(z.text(slot::txt::result_message)->text, "恭喜你胜利啦,清空地图,可以刷新本地图哦");
  // The list went from one node to none and was filled again within the settlement, hence six
  // nodes and a refill count of 1 instead of an empty map.
  EXPECT_EQ(r.current().shuaxin_cs, 1);  // the first emptying refills at once
  EXPECT_EQ(r.current().ditu_xj.size(), 6u);
  EXPECT_NE(r.read("save.json").find("\"shuaxin_cs\": 1"), std::string::npos);
  EXPECT_FALSE(shown(z.image(slot::img::battle_screen)));
}

TEST(Settlement, TheWinSpendsTheNodeTheFightStartedFromEvenAfterASweepMovedOn) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.juese_data->shangzheng[0] = 0;
  const int32_t node = static_cast<int32_t>(r.map(0).ditu_xj.size() - 1);
  z.ditu_click(node, 0);
  z.jinruzhandou();
  dangqian_zhandou().bating = false;
  // Moves the current map away from the one the fight began on. If settlement used the current map
  // and selection, it would spend a node here instead of on map 0.
  z.data.ditu_in = 1;  // a sweep step ran meanwhile
  z.ditu_click(0, 1);
  // Copied after the sweeping click, while the swept node is still in the list. Settlement drops
  // that one; a fall of two would mean the win had also cost map 1 a node.
  const auto map1 = r.map(1).ditu_xj;
  settle(z, 1, {1}, {1});
  // The node on map 0 is marked as spent but still listed, so its old index remains valid.
  EXPECT_EQ(r.map(0).ditu_xj[node].battle, -1);
  EXPECT_EQ(r.map(1).ditu_xj.size(), map1.size() - 1);  // only the swept node went
}

TEST(Settlement, WinningOnTheLastMapCongratulatesOnTheWholeGame) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.data.ditu_in = 30;
  dangqian_zhandou().bat_style = "ditu";
  z.ditu_xq_int = 0;  // an item node: the fight cannot spend it
  const auto before = r.current().ditu_xj;
  settle(z, 1, {1}, {1});
  EXPECT_EQ(z.text(slot::txt::result_message)->text,
            "恭喜你,通关啦,您可以继续游玩,也可以重新开始,如果您觉得好玩可以关注一下最新更新,作者会出新的地图和隐藏角色.");
  EXPECT_EQ(r.current().ditu_xj, before);
}

TEST(Sweep, FourClearedMapsAreSweptOneAndAHalfSecondsApart) {
  AdventureRig r;
  zhuye& z = *r.game;
  // gg set to 1 grants the right to sweep, and a shuaxin_cs above 0 marks a map as cleared before.
  // Map 4 is left without that mark and so must stay untouched.
  z.shangdian_data.gg = 1;
  for (int i = 0; i < 4; ++i) r.map(i).shuaxin_cs = 1;
  z.saodang_dis();
  EXPECT_EQ(z.text(slot::txt::sweep_action)->text, "扫荡");
  z.saodang();
  EXPECT_FALSE(shown(z.button(slot::but::sweep_dialog)));

  // Step d runs at 1.5 × d seconds: map 0 on the first tick, then one more map every 75 ticks.
  r.ticks(1);
  EXPECT_EQ(z.data.ditu_in, 0);
  EXPECT_TRUE(r.feed_has("梦幻之城扫荡完毕!"));
  EXPECT_TRUE(r.map(0).ditu_xj.empty());  // every node collected; refilled once before, so it waits
  EXPECT_EQ(r.map(0).shuaxin_time, z.tima_data.time + 10);
  EXPECT_FALSE(z.wp_data.wupin_sz.empty());
  EXPECT_FALSE(r.feed_has("勇者之路扫荡完毕!"));
  for (int d = 1; d <= 3; ++d) {
    r.seconds(1.5);
    EXPECT_EQ(z.data.ditu_in, d);
  }
  EXPECT_TRUE(r.feed_has("魔法学院扫荡完毕!"));
  EXPECT_TRUE(r.map(3).ditu_xj.empty());
  EXPECT_NE(r.read("save.json").find("\"ditu_in\": 3"), std::string::npos);
  // The last step has run, yet the lock still holds for a moment, so a new sweep is refused with a
  // notice.
  z.saodang();
  EXPECT_TRUE(r.notice("扫荡中,请稍等一会儿"));
  // Time enough for two more steps, to show that the sweep does not run on past the fourth map.
  r.seconds(3);
  EXPECT_EQ(z.data.ditu_in, 3);
  EXPECT_EQ(r.map(4).ditu_xj.size(), z.xin_ditu(4).ditu_xj.size());  // never swept
}

TEST(Sweep, EndsWithOneFeedLineSummingWhatItBrought) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.shangdian_data.gg = 1;
  // Ordered by item id, which is also the order in which the expected line names the items.
  std::map<int32_t, int64_t> items;
  int64_t emblems = 0;
  for (int i = 0; i < 2; ++i) {
    r.map(i).shuaxin_cs = 1;
    // The totals must be taken before the sweep, since it empties these lists. An item node yields
    // shuliang × geshu, so 3 × 2 would add 6, while a node with battle 2 adds one emblem.
    for (const ditu_xj& x : r.map(i).ditu_xj) {
      if (x.battle == 0) items[x.wid] += int64_t{x.shuliang} * x.geshu;
      if (x.battle == 2) ++emblems;
    }
  }
  std::string sum;
  for (const auto& [wid, n] : items) sum += (sum.empty() ? "" : ",") + globe::wupin_gouzao_sz[wid].name + "×" + globe::int_str(n);
  if (emblems > 0) sum += ",文耀×" + std::to_string(emblems);
  const std::string line = "<color=#BF8E4B><color=#9D2980>扫荡消息:</color>这次扫荡共获得" + sum + ".</color>";
  z.saodang();
  // The first tick handles map 0 only; map 1 follows at 1.5 seconds and brings the summary as the
  // final feed line, right after that map's own message.
  r.ticks(1);
  EXPECT_FALSE(r.feed_has(line)) << "not before the last map";
  r.seconds(1.5);
  ASSERT_FALSE(z.list_xinxi_sz.empty());
  EXPECT_EQ(z.list_xinxi_sz.back(), line);
  EXPECT_EQ(z.list_xinxi_sz[z.list_xinxi_sz.size() - 2], "勇者之路扫荡完毕!");
  r.seconds(3);
  EXPECT_EQ(std::count(z.list_xinxi_sz.begin(), z.list_xinxi_sz.end(), line), 1);
}

TEST(Sweep, AMapStillCountingDownIsSkipped) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.shangdian_data.gg = 1;
  r.map(0).shuaxin_cs = 1;
  // An empty list with a refill time 50 ahead of the clock is a map in mid-countdown.
  r.map(0).shuaxin_time = z.tima_data.time + 50;
  r.map(0).ditu_xj.clear();
  z.saodang();
  r.ticks(1);
  EXPECT_TRUE(r.feed_has("梦幻之城还在刷新!"));
}

TEST(Sweep, AResetWhileStepsWaitLeavesTheFreshMapsAlone) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.shangdian_data.gg = 1;
  for (int i = 0; i < 4; ++i) r.map(i).shuaxin_cs = 1;
  z.saodang();
  r.ticks(1);
  z.chongkai();
  const MyData fresh = z.data;
  // The last of the four steps would fall due at 3 × 1.5 = 4.5 seconds, so five seconds outlast
  // every step of the abandoned sweep.
  r.seconds(5);
  EXPECT_EQ(z.data, fresh);
}

TEST(Sweep, AResetDuringASweepLeavesNoLockOnTheFreshClock) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.shangdian_data.gg = 1;
  // A high clock value makes a leftover lock visible: a time taken from this clock would lie far
  // ahead of one that starts over.
  z.tima_data.time = 50000;
  for (int i = 0; i < 4; ++i) r.map(i).shuaxin_cs = 1;
  z.saodang();
  r.ticks(1);
  z.chongkai();
  z.xuanze_juese(0);
  // The player clears the first two maps of the fresh save while the old sweep's steps would
  // still be waiting; neither the lock nor those steps may reach the new game.
  r.map(0).shuaxin_cs = 1;
  r.map(1).shuaxin_cs = 1;
  const std::vector<::ditu_xj> nodes = r.map(1).ditu_xj;
  // qiehuan_ditu takes a position in the current map's list of ways, not a map number, so the
  // position of map 1 has to be looked up first.
  const auto& ways = globe::ditu_gouzao_sz[0].id_sz;
  const auto to_map1 = std::find(ways.begin(), ways.end(), 1);
  ASSERT_NE(to_map1, ways.end());
  z.qiehuan_ditu(static_cast<int32_t>(to_map1 - ways.begin()));
  EXPECT_FALSE(r.notice("扫荡中,请稍等一会儿"));
  EXPECT_EQ(z.data.ditu_in, 1) << "the move to the next map went through";
  r.seconds(6);
  EXPECT_EQ(r.map(1).ditu_xj, nodes) << "no step of the old sweep collected the fresh map";
  EXPECT_FALSE(r.feed_has("勇者之路扫荡完毕!"));
}

TEST(Sweep, WithoutTheSweepRightItAsksForTheVideo) {
  AdventureRig r;
  zhuye& z = *r.game;
  for (int i = 0; i < 4; ++i) r.map(i).shuaxin_cs = 1;
  z.saodang_dis();
  EXPECT_EQ(z.text(slot::txt::sweep_message)->text, "需要看一次广告这局游戏就可以无限次的扫荡啦.");
  EXPECT_EQ(z.text(slot::txt::sweep_action)->text, "观看");
  // ad_int is a global, so it is set to -1 to make the change to 1 attributable to this call, and
  // set back at the end for later tests.
  globe::ad_int = -1;
  const MyData before = z.data;
  z.saodang();
  EXPECT_EQ(globe::ad_int, 1);
  EXPECT_EQ(globe::ad_string, "saodang");
  // Longer than a four-map sweep takes, so unchanged maps show that asking for the video did not
  // start one.
  r.seconds(6);
  EXPECT_EQ(z.data.ditu_sz, before.ditu_sz);
  globe::ad_int = -1;
}

// Map 0 pits the starter against herself: the cards and the log must still tell the sides apart.
TEST(BattleSetup, MirrorBattleShowsEachSideInItsOwnColour) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.juese_data->shangzheng[0] = 0;
  fight(z);
  ASSERT_TRUE(dangqian_zhandou().bating);
  lv::Control* ours = zhandou_kongjian().list_battle_player[0];
  lv::Control* theirs = zhandou_kongjian().list_battle_player[6];
  for (lv::Control* v : {ours, theirs}) {
    ASSERT_NE(v->text_child(0), nullptr);
    EXPECT_EQ(v->text_child(0)->text, "艾莉丝");
  }
  EXPECT_NE(ours->text_child(0)->color, theirs->text_child(0)->color);
  EXPECT_NE(ours->image_child(2)->color, theirs->image_child(2)->color) << "the name plates differ too";

  // The part of an attack line that follows the opening colour tag. Both fighters have the same
  // name, so the tag in front is the sole difference between the two sides' lines.
  const std::string attack = "艾莉丝</color>发起了普攻,艾莉丝收到了,";
  bool green = false, orange = false;
  // The loop ends with the battle; the limit of 20000 ticks, 400 seconds at 50 ticks a second,
  // keeps a battle that does not finish from hanging the test.
  for (int t = 0; t < 20000 && dangqian_zhandou().bating; ++t) {
    r.ticks(1);
    // Looks at the newest log line after each tick. Calling rfind with position 0 tests for a
    // prefix, so the colour must open the line.
    const std::string& line = dangqian_zhandou().bat_rizhi_sz.back();
    green = green || line.rfind("<color=#6AE036>" + attack, 0) == 0;
    orange = orange || line.rfind("<color=#FF8C42>" + attack, 0) == 0;
  }
  EXPECT_TRUE(green) << "the player's heroine acts under the log's green";
  EXPECT_TRUE(orange) << "the enemy's copy of her acts in orange";
  dangqian_zhandou().bating = false;
}

}  // namespace

TEST(Settlement, AWinShowsWhatTheMapStillHolds) {
  AdventureRig r;
  zhuye& z = *r.game;
  dangqian_zhandou().bat_style = "ditu";
  const size_t nodes = r.current().ditu_xj.size();
  // Fills in the map and node that a fight's set-up would have remembered, so settlement can spend
  // the battle node without a fight.
  z.zhandou_zt.zhandou_ditu = z.data.ditu_in;
  z.zhandou_zt.zhandou_jiedian = static_cast<int32_t>(nodes) - 1;  // the battle node ends the trail
  settle(z, 1, {10}, {3});
  EXPECT_EQ(z.text(slot::txt::result_message)->text, "恭喜你胜利啦,清空地图,可以刷新本地图哦");
  EXPECT_TRUE(shown(z.text(slot::txt::result_map_left)));
  // The battle node is spent before the count is made: a map of six nodes would report five.
  EXPECT_EQ(z.text(slot::txt::result_map_left)->text, "地图上还有" + std::to_string(nodes - 1) + "个资源点可以收集");

  // With nothing left, it says when the map comes back; a loss says nothing of the map.
  r.spend_all();
  r.current().shuaxin_cs = 3;  // cleared before, so the refill waits
  // Puts back a single battle node for the win to spend, which makes this settlement the one that
  // empties the map.
  r.current().ditu_xj.push_back({.battle = 1, .geshu = 1});
  z.zhandou_zt.zhandou_ditu = z.data.ditu_in;
  z.zhandou_zt.zhandou_jiedian = static_cast<int32_t>(r.current().ditu_xj.size()) - 1;
  settle(z, 1, {10}, {3});
  // Just the opening words are compared, because the time after them depends on the countdown.
  EXPECT_EQ(z.text(slot::txt::result_map_left)->text.rfind("地图已清空,刷新倒计时:", 0), 0u);
  // The line is visible from the win before, so the loss has to hide it actively.
  settle(z, 0, {10}, {3});
  EXPECT_FALSE(shown(z.text(slot::txt::result_map_left)));
}
