/*
 * Clicks commands on a running game and checks that each one changes the state it is wired to. The
 * tests of single commands write a save with one heroine, then start the game on a fixture scene;
 * the save has to come first, because start() loads it. Controls are clicked directly, not through
 * a screen position, so a panel lying over them does not matter here. The last two tests use the
 * game's own scene and one with no controls at all.
 */
#include <gtest/gtest.h>

#include "shell/game_rig.h"

namespace {

std::string fixture_scene() { return std::string(LUMIVAR_SOURCE_DIR) + "/tests/shell/commands_scene.json"; }

// A save holding one heroine, so the hero commands have something to act on.
void one_heroine(const GameRig& g) {
  // max_id is one above the highest id held, here 0, and each -1 in shangzheng is an empty lineup
  // place.
  g.write("juese.json", R"({"juese_sz": [{"level": 2, "xingxing": 3, "jid": 1, "id": 0, "juexing": 0}],
                             "shangzheng": [-1, -1, -1, -1, -1, -1], "max_id": 1, "max_level": 2})");
}

// The hero panel is opened first, so that the map tab has something to hide.
TEST(Commands, TheMapTabNeverShowsTheHeroPanel) {
  GameRig g;
  one_heroine(g);
  g.start(fixture_scene());
  zhuye& z = *g.z;
  z.button(slot::but::tab_heroes)->click();
  ASSERT_EQ(z.button(slot::but::heroes_tab_panel)->group.alpha, 1);
  z.button(slot::but::tab_map)->click();
  EXPECT_EQ(z.button(slot::but::heroes_tab_panel)->group.alpha, 0);
  EXPECT_EQ(z.button(slot::but::tab_map)->image_child(1)->group.alpha, 1);
  EXPECT_EQ(z.candan_int, 2);
}

TEST(Commands, EachRosterFilterPassesItsOwnIndex) {
  GameRig g;
  one_heroine(g);
  g.start(fixture_scene());
  zhuye& z = *g.z;
  // No index follows itself, so a click that did nothing would leave the previous value behind and
  // fail.
  for (int m : {3, 0, 5, 1, 4, 2}) {
    z.image(slot::img::class_filters)->button_child(m)->click();
    EXPECT_EQ(z.chakan_int, m);
  }
}

TEST(Commands, CopiesOfOneTemplateAreWiredApart) {
  GameRig g;
  one_heroine(g);
  g.start(fixture_scene());
  zhuye& z = *g.z;
  // Each chooser's list holds one entry here, so its first card exists to be tapped.
  for (slot::Container box : {slot::box::lineup_cards, slot::box::altar_cards, slot::box::star_materials})
    z.liebiao_tian(box, 1);
  lv::Control* altar = list_entry(z, slot::box::altar_cards, 0);
  lv::Control* star = list_entry(z, slot::box::star_materials, 0);
  ASSERT_TRUE(altar && star);
  EXPECT_EQ(altar->parent(), z.container(slot::box::altar_cards));
  EXPECT_EQ(star->parent(), z.container(slot::box::star_materials));

  // The altar and star cards are clicked while lineup place 0 is still -1. Had a copy kept the
  // lineup's handler, hero 0 would already stand there before the lineup card is clicked.
  altar->click();
  star->click();
  EXPECT_EQ(z.juese_data->shangzheng[0], -1);  // neither is a lineup choice
  list_entry(z, slot::box::lineup_cards, 0)->click();
  EXPECT_EQ(z.juese_data->shangzheng[0], 0);

  for (int i : {0, 3, 39}) {
    z.list_button_ditu[i]->click();
    EXPECT_EQ(z.ditu_xq_int, i);
  }
  // Compares addresses: the scene must refer to the game's own vector, not to a copy of it.
  EXPECT_EQ(g.host->scene().lists.at("list_button_ditu"), &z.list_button_ditu);
}

TEST(Commands, TheGamesOwnSceneHasAButtonForEveryCommand) {
  GameRig g;
  g.start();
  const std::vector<lv::Control*> b = g.z->command_buttons();
  for (size_t i = 0; i < b.size(); ++i) EXPECT_NE(b[i], nullptr) << "command row " << i;
  // The how-to-play panel: opened from the top bar, closed by a tap on it.
  zhuye& z = *g.z;
  z.button(slot::but::spare_panel_open)->click();
  EXPECT_GT(z.button(slot::but::spare_panel)->group.alpha, 0);
  z.button(slot::but::spare_panel)->click();
  EXPECT_EQ(z.button(slot::but::spare_panel)->group.alpha, 0);
}

// The maps still number 31 without a scene to draw them, text sent to absent controls is dropped,
// and the clock still advances after a reset.
TEST(Commands, ASceneWithoutControlsStillRunsTheGame) {
  GameRig g;
  g.start(g.scene_file(R"({"controls": []})"));
  zhuye& z = *g.z;
  EXPECT_EQ(z.data.ditu_sz.size(), 31u);
  z.text_dis_f("无处显示");
  z.add_xinxi_dis("无处显示");
  z.chongkai();
  g.ticks(100);
  EXPECT_EQ(z.tima_data.time, 12);
}

}  // namespace
