// Rewarded videos played by the game itself headless, on the desktop stand-in: crystals from
// the crystal panel, and the sweep right bought from the sweep dialog and then used.
// The game and its screenshots: shell/headless_game.h.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every run has a short video, so the runs stay quick.
struct Play : HeadlessGame {
  Play() : HeadlessGame("ads", 5) {
    // The waits in the scripts rely on these times: 20 ticks outlast the 0.2 s load and land
    // inside the video, and 60 more carry it past its end.
    write("settings.json", R"({"desktop_ad": {"video_seconds": 1, "load_seconds": 0.2}})");
  }
};

// Returns the first string of the first text entry with this slot. If there is none, the result
// names the slot, so a failed comparison tells what was absent.
std::string text_of(const json& dump, int slot) {
  for (const json& e : dump)
    if (e.value("kind", "") == "text" && e.value("slot", -1) == slot) return e["texts"].at(0).get<std::string>();
  return "(no text " + std::to_string(slot) + ")";
}

// The video's close button, top right, in tap coordinates.
constexpr const char* kClose = "tap 1018 80\n";

TEST(AdsJourney, WatchingFromTheCrystalPanelPaysFiftyThousandCrystals) {
  Play r;
  // The close tap comes after the 60 ticks because the button only appears at the video's end;
  // tapped earlier, it would leave the video running.
  ASSERT_TRUE(r.play("crystals", std::string("click button starter_0\ntick 5\nclick button crystal_open\ntick 2\n") +
                                     "click button watch_ad\ntick 20\nshot " + r.shot("crystal-video") +
                                     "\ntick 60\nshot " + r.shot("crystal-video-end") + "\n" + kClose +
                                     "tick 5\nshot " + r.shot("crystal-panel") + "\ndump " + r.dump("after") +
                                     "\n"));
  // A new game holds 5000 crystals, and 50000 more make 55000, shown as 5.5w.
  EXPECT_EQ(text_of(Play::read(r.dump("after")), 47), "5.5w");
  EXPECT_EQ(r.save("shangdian.json")["shuijing"], 55000);
  EXPECT_TRUE(fs::exists(r.shot("crystal-video")));
}

TEST(AdsJourney, TheSweepRightIsBoughtWithAVideoAndThenSweeps) {
  Play r;
  // A first run to create the save file; the edit below is made between two runs, when no game is
  // running that could overwrite it.
  ASSERT_TRUE(r.play("new", "click button starter_0\ntick 5\n"));
  // Map 0 counts as cleared, as after its first won battle.
  json save = r.save("save.json");
  save["ditu_sz"][0]["shuaxin_cs"] = 1;
  r.write("save.json", save.dump());

  // The same sweep button does two jobs. Without the right it plays the video, labelled 观看; once
  // the right is held, the dialog labels it 扫荡 and a press sweeps the map.
  ASSERT_TRUE(r.play("sweep", std::string("click button sweep_open\ntick 2\ndump ") + r.dump("asked") +
                                  "\nclick button sweep\ntick 20\nshot " + r.shot("sweep-video") + "\ntick 60\n" +
                                  kClose + "tick 5\nclick button sweep_open\ntick 2\ndump " + r.dump("bought") +
                                  "\nclick button sweep\ntick 10\ndump " + r.dump("swept") + "\n"));
  EXPECT_EQ(text_of(Play::read(r.dump("asked")), 53), "观看");
  EXPECT_EQ(text_of(Play::read(r.dump("bought")), 53), "扫荡");
  EXPECT_EQ(r.save("shangdian.json")["gg"], 1);
  const std::string feed = text_of(Play::read(r.dump("swept")), 25);
  EXPECT_NE(feed.find("gain"), std::string::npos);
  EXPECT_NE(feed.find("扫荡完毕!"), std::string::npos) << feed;
  EXPECT_FALSE(r.save("wupin.json")["wupin_sz"].empty()) << "the sweep collected the map's items";
}

// The setting and the --shiming argument each turn verification on by itself. Without either, the
// text stays empty and no kewang.json is made. Code 500 leads to the player's age, 1030 to the
// message that refuses minors.
TEST(AgeJourney, VerificationRunsOnlyWhenTurnedOnAndShowsItsAnswer) {
  struct Case {
    const char* args;
    const char* settings;
    const char* text;  // text 54
    bool player_id;    // kewang.json made
  };
  const Case cases[] = {
      {.args = "", .settings = "{}", .text = "", .player_id = false},
      {.args = "", .settings = R"({"shiming": true, "desktop_age": {"code": 500, "age": 16}})", .text = "玩家年龄:16",
       .player_id = true},
      {.args = "--shiming", .settings = R"({"desktop_age": {"code": 1030}})", .text = "未成年玩家无法进入游戏",
       .player_id = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    HeadlessGame g("age", 5);
    g.args = c.args;
    g.write("settings.json", c.settings);
    ASSERT_TRUE(g.play("start", "tick 40\ndump " + g.dump("started") + "\n"));
    EXPECT_EQ(text_of(HeadlessGame::read(g.dump("started")), 54), c.text);
    EXPECT_EQ(fs::exists(g.dir / "data" / "kewang.json"), c.player_id);
  }
}

}  // namespace
