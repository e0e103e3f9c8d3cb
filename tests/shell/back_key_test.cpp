#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "shell/game_rig.h"
#include "shell/headless_game.h"

namespace {

bool open(zhuye& z, slot::Button b) { return z.button(b)->group.alpha > 0; }

TEST(BackKey, ClosesTheTopmostPanelTheWayATapWould) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  z.xuanze_juese(0);
  // Each pop-up alone: Back closes it and leaves the game running.
  const slot::Button panels[] = {slot::but::reset_panel, slot::but::crystal_panel, slot::but::sweep_dialog,
                                 slot::but::lineup_panel, slot::but::result_panel};
  for (slot::Button p : panels) {
    z.panel_dis(z.button(p), 1);
    g.host->back();
    EXPECT_FALSE(open(z, p)) << p.n;
    EXPECT_FALSE(open(z, slot::but::quit_confirm_panel)) << p.n;
  }
  // Two at once: only the one on top goes.
  z.panel_dis(z.button(slot::but::reset_panel), 1);
  z.panel_dis(z.button(slot::but::backup_confirm_panel), 1);
  g.host->back();
  EXPECT_FALSE(open(z, slot::but::backup_confirm_panel));
  EXPECT_TRUE(open(z, slot::but::reset_panel));
  g.host->back();
  EXPECT_FALSE(open(z, slot::but::reset_panel));
}

TEST(BackKey, AnOverlayItCannotCloseKeepsItFromThePanelsBelow) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  z.xuanze_juese(0);
  z.panel_dis(z.button(slot::but::crystal_panel), 1);
  z.panel_dis(z.button(slot::but::quit_overlay), 1);  // the age check's refusal, over everything
  g.host->back();
  EXPECT_TRUE(open(z, slot::but::crystal_panel));
  EXPECT_FALSE(open(z, slot::but::quit_confirm_panel));
}

TEST(BackKey, WithNothingOpenItAsksBeforeQuitting) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  z.xuanze_juese(0);
  g.host->back();
  ASSERT_TRUE(open(z, slot::but::quit_confirm_panel));
  g.host->back();  // Back again means "no"
  EXPECT_FALSE(open(z, slot::but::quit_confirm_panel));
  EXPECT_FALSE(g.host->quitting());
  g.host->back();
  z.button(slot::but::quit_confirm)->click();
  EXPECT_TRUE(g.host->quitting());
}

TEST(Lifecycle, GoingToTheBackgroundOrStoppingWritesEveryRecord) {
  for (lv::Lifecycle l : {lv::Lifecycle::Background, lv::Lifecycle::Terminating}) {
    GameRig g;
    g.start();
    zhuye& z = *g.z;
    z.xuanze_juese(0);
    // Changes no command has saved yet.
    z.shangdian_data.shuijing = 4242;
    z.tima_data.time = 777;
    z.juese_data->juese_sz[0].level = 9;
    g.host->lifecycle(l);
    EXPECT_NE(g.read("shangdian.json").find("\"shuijing\": 4242"), std::string::npos);
    EXPECT_NE(g.read("time.json").find("\"time\": 777"), std::string::npos);
    EXPECT_NE(g.read("juese.json").find("\"level\": 9"), std::string::npos);
  }
}

// Moving between maps writes nothing by itself; each way of ending the run must still keep the
// map the player stood on.
TEST(Quit, EveryWayOfEndingTheRunKeepsTheMapThePlayerLeft) {
  const std::function<void(GameRig&)> ends[] = {
      [](GameRig& g) {  // Back, then 退出 on the question
        g.host->back();
        g.z->button(slot::but::quit_confirm)->click();
      },
      [](GameRig& g) { g.host->quit(); },  // what the host does when the window is closed
      [](GameRig& g) { g.host->lifecycle(lv::Lifecycle::Terminating); },  // the system stops the app
  };
  for (size_t k = 0; k < std::size(ends); ++k) {
    GameRig g;
    g.start();
    zhuye& z = *g.z;
    z.xuanze_juese(0);
    z.data.ditu_sz[0].shuaxin_cs = 1;  // map 0 cleared, so its neighbour is open
    const auto& next = globe::ditu_gouzao_sz[0].id_sz;
    const int32_t dir = static_cast<int32_t>(std::find(next.begin(), next.end(), 1) - next.begin());
    ASSERT_LT(dir, 4);
    z.qiehuan_ditu(dir);
    ASSERT_EQ(z.data.ditu_in, 1);
    ends[k](g);
    EXPECT_TRUE(g.host->quitting() || k == 2) << k;
    g.host->finish();
    g.start();
    EXPECT_EQ(g.z->data.ditu_in, 1) << k;
  }
}

// The game's own executable: the map moved to, then the window closed, is where the next start is.
TEST(Quit, ClosingTheWindowOfTheRunningGameKeepsTheMap) {
  GameRig catalogue;  // the map catalogue, for the way from map 0 to map 1
  catalogue.start();
  const auto& next = globe::ditu_gouzao_sz[0].id_sz;
  const int dir = static_cast<int>(std::find(next.begin(), next.end(), 1) - next.begin());
  ASSERT_LT(dir, 4);
  HeadlessGame h("quit", 5);
  ASSERT_TRUE(h.play("new", "tick 5\nclick button 11\ntick 5\n"));
  nlohmann::json save = h.save("save.json");
  save["ditu_sz"][0]["shuaxin_cs"] = 1;  // map 0 cleared
  h.write("save.json", save.dump());
  ASSERT_TRUE(h.play("move", "tick 2\nclick button " + std::to_string(slot::but::direction(dir).n) +
                                 "\ntick 2\nevent close\ntick 2\n"));
  EXPECT_EQ(h.save("save.json")["ditu_in"], 1);
  ASSERT_TRUE(h.play("again", "tick 2\n"));
  EXPECT_EQ(h.save("save.json")["ditu_in"], 1);
}

}  // namespace
