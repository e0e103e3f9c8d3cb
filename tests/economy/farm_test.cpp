/*
 * Plays the farm through its buttons and list rows, then checks plot levels, item counts, row
 * texts and the saved nongtian.json. Tests put plots straight into the game data, and those that
 * read rows click the town tab to show them. Item stock is set with hold, which wipes whatever was
 * held before. The last test starts a plain GameRig from a damaged file, since the levels are
 * corrected during loading.
 */
#include <gtest/gtest.h>

#include "adventure/adventure_rig.h"
#include "core/record_rules.h"
#include "engine/script_runner.h"

namespace {

struct Farm : AdventureRig {
  // The base rig is constructed before this member, so its game already exists when the reference
  // binds.
  zhuye& z = *game;
  std::vector<nongtian>& plots() { return z.nongtian_sz.nongtian_sz; }
  std::vector<int32_t> levels() {
    std::vector<int32_t> v;
    for (const nongtian& t : plots()) v.push_back(t.level);
    return v;
  }
  // Clearing first makes the count exactly n and leaves nothing else in stock; add_wupin alone
  // would add to an earlier stack.
  void hold(int32_t wid, int64_t n) {
    z.wp_data.wupin_sz.clear();
    z.add_wupin(wid, n);
  }
  // Looks the entry up again on each call, so it reads the current texts: kind, level, yield,
  // upgrade price. The row must exist, because list_entry gives null past the last plot.
  std::vector<std::string> row(int i) {
    std::vector<std::string> t;
    for (int k = 0; k < 4; ++k) t.push_back(list_entry(z, slot::box::farm_plots, i)->text_child(k)->text);
    return t;
  }
};

TEST(Farm, PlotRowsAndTotalsReadTheirLevelAndKind) {
  Farm f;
  // A plot yields 1000 per level every 10 s, and its next level costs 1000 times the square of its
  // level: 2*2*1000 = 4000, 29*29*1000 = 841000. Style 0 pays in gold, style 1 in experience.
  f.plots() = {{.level = 1, .style = 0}, {.level = 2, .style = 1}, {.level = 29, .style = 0}, {.level = 3, .style = 0}};
  f.z.button(slot::but::tab_town)->click();
  using Row = std::vector<std::string>;
  EXPECT_EQ(f.row(0), (Row{"金币农田", "Lv 1", "收益:1000/10s", "升级:1000金币"}));
  EXPECT_EQ(f.row(1), (Row{"经验农田", "Lv 2", "收益:2000/10s", "升级:4000经验"}));
  EXPECT_EQ(f.row(2), (Row{"金币农田", "Lv 29", "收益:29000/10s", "升级:841000金币"}));
  EXPECT_EQ(list_entry(f.z, slot::box::farm_plots, 1)->image_child(1)->picture, "wid0");
  // The gold plots add up to 1 + 29 + 3 = 33 levels, so 33000, written as 3.3w in units of ten
  // thousand; 2000 is too small to be shortened.
  EXPECT_EQ(f.z.text(slot::txt::farm_totals)->text, "金币效率:3.3w/10s\n经验效率:2000/10s");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(shown(list_entry(f.z, slot::box::farm_plots, i)));
  EXPECT_EQ(list_entry(f.z, slot::box::farm_plots, 4), nullptr);
}

TEST(Farm, BuildingTakesOneStoneAndIsRefusedWithout) {
  Farm f;
  f.z.button(slot::but::tab_town)->click();
  f.z.button(slot::but::farm_create_exp)->click();
  EXPECT_EQ(f.z.button(slot::but::farm_create_dialog)->text_child(0)->text, "创建经验农田");
  f.z.button(slot::but::farm_create_confirm)->click();
  EXPECT_TRUE(f.notice("建造石不够啊"));
  EXPECT_TRUE(f.plots().empty());

  // Item 12 is the building stone. The refusal left the dialog ready, so confirm is clicked again
  // without reopening it.
  f.hold(12, 1);
  f.z.button(slot::but::farm_create_confirm)->click();
  EXPECT_EQ(f.plots(), (std::vector<nongtian>{{.level = 1, .style = 1}}));
  EXPECT_EQ(f.z.wupin_count(wupin_id::building_stone), 0);
  EXPECT_FALSE(shown(f.z.button(slot::but::farm_create_dialog)));
  EXPECT_TRUE(shown(list_entry(f.z, slot::box::farm_plots, 0)));
  EXPECT_NE(f.read("nongtian.json").find("\"style\": 1"), std::string::npos);

  // A full farm builds no more, and keeps the stone.
  f.plots().assign(kNongtianShangxian, {.level = 1, .style = 0});
  f.hold(12, 1);
  // The dialog is hidden by now, but click still runs the handler, so the limit has to be checked
  // there.
  f.z.button(slot::but::farm_create_confirm)->click();
  EXPECT_TRUE(f.notice("农田已经开垦满了"));
  EXPECT_EQ(f.plots().size(), kNongtianShangxian);
  EXPECT_EQ(f.z.wupin_count(wupin_id::building_stone), 1);
}

TEST(Farm, UpgradesCostTheSquareOfTheLevelAndStopAtTheCapThatFarmStonesRaise) {
  Farm f;
  f.plots() = {{.level = 29, .style = 0}};
  f.z.button(slot::but::tab_town)->click();
  lv::Control* up = list_entry(f.z, slot::box::farm_plots, 0)->button_child(1);

  // Item 4 is gold; this is one short of the price at level 29.
  f.hold(4, 841000 - 1);
  up->click();
  EXPECT_TRUE(f.notice("金币不够啊"));
  // Pays for level 30 and leaves exactly 30*30*1000, the price of level 31, so the refusal below
  // can only come from the cap.
  f.hold(4, 841000 + 900000);
  up->click();
  EXPECT_EQ(f.levels(), std::vector<int32_t>{30});
  EXPECT_EQ(f.z.wupin_count(wupin_id::gold), 900000);
  EXPECT_EQ(f.row(0)[1], "Lv 30");
  EXPECT_EQ(f.z.text(slot::txt::farm_totals)->text, "金币效率:3w/10s\n经验效率:0/10s");
  // At the cap the row says so and its button is grey and takes no tap.
  EXPECT_EQ(f.row(0)[3], "已满级");
  EXPECT_EQ(up->image_child(0)->picture, "anniu2h");
  EXPECT_FALSE(up->effectively_interactable());
  // click runs the listeners even on a greyed button, so the handler must refuse by itself.
  up->click();
  EXPECT_TRUE(f.notice("当前最高等级了."));
  EXPECT_EQ(f.levels(), std::vector<int32_t>{30});

  // Raises the cap from 30 to 32. Writing the field redraws nothing, hence the call to tian_dis.
  f.z.shangdian_data.nt_add = 2;
  f.z.tian_dis();
  EXPECT_EQ(f.row(0)[3], "升级:900000金币");
  EXPECT_TRUE(up->effectively_interactable());
  f.hold(4, 1'000'000'000);
  // Only two clicks upgrade, for 900000 + 961000 gold; the other three meet the cap with plenty
  // left.
  for (int i = 0; i < 5; ++i) up->click();
  EXPECT_EQ(f.levels(), std::vector<int32_t>{32});
  EXPECT_EQ(f.row(0)[3], "已满级");
}

TEST(Farm, AFarmOfSixtyPlotsListsEveryOneAndUpgradesTheOneTapped) {
  Farm f;
  // Plot 56 gets level 1 + 56 % 7 = 1 and style 0; its neighbour 55 gets level 7 and style 1.
  for (int i = 0; i < 60; ++i) f.plots().push_back({.level = 1 + i % 7, .style = i % 2});
  f.z.button(slot::but::tab_town)->click();
  EXPECT_LT(f.z.list_button_nongtian_sz.size(), 30u) << "only the rows in sight are made";
  f.hold(wupin_id::gold, 1000);
  std::string err;
  lv::ScriptCommand c;
  // 56 is a plot number, not a position among the fewer than 30 rows that were made.
  ASSERT_TRUE(lv::parse_script_line("click list_button_nongtian_sz 56 child 1", c, err)) << err;
  ASSERT_TRUE(lv::run_command(*f.host, c, err)) << err;
  EXPECT_EQ(f.plots()[56].level, 2) << "plot 56 (gold, level 1) and no other";
  EXPECT_EQ(f.plots()[55].level, 7);
  EXPECT_EQ(f.row(56)[1], "Lv 2");
  EXPECT_EQ(f.z.wupin_count(wupin_id::gold), 0);
}

TEST(Farm, SmartUpgradeRaisesTheLowerPlotsToTheTopOneThenOnlyTheLaterTop) {
  struct Case {
    int64_t gold;
    std::vector<int32_t> after;
    // A negative value means the remainder is not checked.
    int64_t left;
  };
  // Raising the middle plot from 2 to 5 costs 4000 + 9000 + 16000; only then does the later of the
  // two top plots take 25000 to reach 6. With 13000 the middle plot stops at 4, and with ample
  // gold the last plot stops at the cap of 30.
  const Case cases[] = {
      {.gold = 4000 + 9000 + 16000 + 25000 + 7, .after = {5, 5, 6}, .left = 7},
      {.gold = 4000 + 9000, .after = {5, 4, 5}, .left = 0},
      {.gold = 1'000'000'000'000, .after = {5, 5, 30}, .left = -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    Farm f;
    f.plots() = {{.level = 5, .style = 0}, {.level = 2, .style = 0}, {.level = 5, .style = 0}};
    f.hold(4, c.gold);
    f.z.button(slot::but::farm_smart_upgrade)->click();
    EXPECT_EQ(f.levels(), c.after);
    if (c.left >= 0) {
      EXPECT_EQ(f.z.wupin_count(wupin_id::gold), c.left);
    }
    EXPECT_TRUE(f.notice("智能升级农田完毕"));
  }
  Farm none;
  none.z.button(slot::but::farm_smart_upgrade)->click();
  EXPECT_TRUE(none.notice("你还没有农田!"));
}

TEST(Farm, TheHarvestPopsUpOnEachRowAndFillsTheBar) {
  Farm f;
  f.plots() = {{.level = 3, .style = 0}};
  f.z.button(slot::but::tab_town)->click();
  // Empties the gold, so the final count is the harvest alone.
  f.hold(4, 0);
  f.counted_seconds(5);
  EXPECT_FLOAT_EQ(f.z.image(slot::img::farm_progress)->scale.x, 0.5f);
  f.counted_seconds(5);
  lv::Control* pop = list_entry(f.z, slot::box::farm_plots, 0)->text_child(5);
  EXPECT_TRUE(shown(pop));
  EXPECT_EQ(pop->text, "+3000");
  EXPECT_EQ(f.z.wupin_count(wupin_id::gold), 3000);
}

TEST(Farm, LoadingBringsPlotLevelsFromADamagedSaveIntoRange) {
  GameRig g;
  g.write("nongtian.json", R"({"nongtian_sz": [{"level": 0, "style": 0}, {"level": 99, "style": 1},
                                               {"level": 7, "style": 0}], "chengjiu_sz": [], "mingwen": [0,0,0,0,0]})");
  // The file has to be in place before start: level 0 becomes 1, 99 becomes 30, 7 stays, and the
  // corrected levels are written back.
  g.start();
  std::vector<int32_t> levels;
  for (const nongtian& t : g.z->nongtian_sz.nongtian_sz) levels.push_back(t.level);
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 30, 7}));
  EXPECT_NE(g.read("nongtian.json").find("\"level\": 30"), std::string::npos);
}

}  // namespace
