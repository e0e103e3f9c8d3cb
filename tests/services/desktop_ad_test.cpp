// The desktop stand-in for the rewarded video, played on the game's own scene.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "catalogue/globe.h"
#include "services/desktop/desktop_ad.h"
#include "shell/game_rig.h"
#include "shell/slots.h"

namespace {

using services::desktop::AdSettings;

struct StandIn {
  GameRig rig;
  // Fixed times override whatever a case passes in, so that the tick counts below fit every case.
  explicit StandIn(AdSettings s) {
    s.load_seconds = 0.1;
    s.video_seconds = 1;
    rig.services = [s](lv::Host& host) {
      return game::Services{.ad = services::desktop::rewarded_video(host, s), .age = nullptr, .settings = {}};
    };
    rig.start();
  }
  lv::Control* find(const std::string& path) { return rig.host->scene().find("guanggao_shipin" + path); }
  bool playing() { return find("")->shown(); }
  // Taps a control of the video panel where the player sees it; what the tap reached.
  lv::Control* tap(const std::string& path) {
    const lv::Vec3 p = find(path)->world_pos();
    // World positions start at the middle of the canvas with y upwards, taps at the top left
    // corner with y downwards; a control at world 0, 0 is tapped at the canvas centre.
    return rig.host->tap(p.x + lv::kCanvasW / 2.0f, lv::kCanvasH / 2.0f - p.y);
  }
  // Ticks until `done` holds: callbacks from the service's own thread arrive in their own time.
  void until(const std::function<bool()>& done) {
    // The sleep gives the other thread real time to run, and the limit of 5000 rounds keeps a
    // callback that never comes from hanging the test.
    for (int i = 0; i < 5000 && !done(); ++i) {
      rig.ticks(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed assertion here leaves only this function; the calling test carries on.
    ASSERT_TRUE(done());
  }
  std::string status() { return rig.z->text(slot::txt::ad_status)->text; }
  int32_t crystals() { return rig.z->shangdian_data.shuijing; }
};

TEST(DesktopAd, AWatchedVideoClosesOnlyAtItsEndAndPaysOnce) {
  StandIn s({});
  s.rig.z->button(slot::but::watch_ad)->click();
  s.rig.ticks(10);
  ASSERT_TRUE(s.playing());
  EXPECT_EQ(s.find("/daojishi")->text, "1秒后获得奖励");
  EXPECT_FALSE(s.find("/guanbi")->shown());
  EXPECT_FALSE(s.find("/tiaoguo")->shown());
  EXPECT_NE(s.tap("/guanbi"), s.find("/guanbi")) << "no way out before the end";
  s.rig.ticks(60);
  EXPECT_TRUE(s.playing());
  EXPECT_EQ(s.crystals(), 55000) << "the reward is paid when the video ends";
  EXPECT_EQ(s.status(), "OnRewardArrived");
  EXPECT_EQ(s.tap("/guanbi"), s.find("/guanbi"));
  s.rig.ticks(2);
  EXPECT_FALSE(s.playing());
  EXPECT_EQ(s.rig.z->rewardAd, nullptr);
  EXPECT_EQ(s.crystals(), 55000);
  const std::string log = s.rig.read("lumivar.log");
  const char* order[] = {"rewardVideoAd show ", "rewardVideoAd complete ", "rewardVideoAd verify:True",
                         "OnRewardArrived verify:True", "rewardVideoAd close "};
  // The search goes on from the last match, so the lines must come in this order. A line not found
  // leaves `at` at npos, and the ones after it fail too.
  size_t at = 0;
  for (const char* line : order) {
    at = log.find(line, at);
    EXPECT_NE(at, std::string::npos) << line;
  }
}

TEST(DesktopAd, SettingsThatWithholdTheReward) {
  struct Case {
    const char* name;
    AdSettings settings;
    const char* status;
  };
  const Case cases[] = {
      {.name = "load fails", .settings = {.load_fails = true, .error_code = 5, .error_message = "没有广告"},
       .status = "没有广告"},
      {.name = "invalid reward", .settings = {.reward_valid = false}, .status = "OnRewardArrived"},
      {.name = "skipped", .settings = {.skip = true}, .status = "rewardVideoAd skip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandIn s(c.settings);
    s.rig.z->button(slot::but::watch_ad)->click();
    s.rig.ticks(10);
    if (c.settings.skip) {
      ASSERT_TRUE(s.find("/tiaoguo")->shown());
      s.tap("/tiaoguo");
      s.rig.ticks(2);
    } else if (s.playing()) {
      // Only the case with the invalid reward gets here: it plays to the end and closes normally,
      // but pays nothing. A failed load never opens the panel, so neither branch runs for it.
      s.rig.ticks(60);
      s.tap("/guanbi");
      s.rig.ticks(2);
    }
    EXPECT_FALSE(s.playing());
    EXPECT_EQ(s.status(), c.status);
    EXPECT_EQ(s.crystals(), 5000);
    // After a failed load the request stays open at 1; a shown ad has set it back to -1.
    EXPECT_EQ(globe::ad_int, c.settings.load_fails ? 1 : -1);
  }
}

TEST(DesktopAd, CallbacksFromItsOwnThreadPlayTheVideoButNeverTouchTheScreen) {
  StandIn s({.other_thread = true});
  s.rig.z->button(slot::but::watch_ad)->click();
  s.until([&] { return s.playing(); });
  // Callbacks off the main thread write no status, so the text still reads as it did at the
  // request; the log line awaited at the end shows that they did come.
  EXPECT_EQ(s.status(), "初始化开始");
  s.rig.ticks(60);
  s.until([&] { return s.find("/guanbi")->shown(); });
  s.tap("/guanbi");
  s.rig.ticks(2);
  EXPECT_FALSE(s.playing());
  EXPECT_EQ(s.status(), "初始化开始");
  EXPECT_EQ(s.crystals(), 5000);
  s.until([&] {
    return s.rig.read("lumivar.log").find("OnRewardVideoCached RewardVideoAd ad on main thread: False") !=
           std::string::npos;
  });
}

}  // namespace
