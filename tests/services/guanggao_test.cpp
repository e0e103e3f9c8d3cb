// The game's side of the rewarded video, driven through a scripted service.

#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "ad_rig.h"
#include "catalogue/globe.h"

namespace {

struct Ads : ::testing::Test {
  ServiceRig rig;
  void SetUp() override { rig.begin(); }
  ScriptedAds& ads() { return *rig.ads; }
  // Requests crystals, lets the service answer and the tick show the ad.
  std::shared_ptr<ScriptedAd> shown_ad() {
    rig.tap(slot::but::watch_ad);
    auto ad = ads().answer();
    // The tick, not the callback, shows the ad: answer() only leaves ad_int at 2.
    rig.ticks(1);
    return ad;
  }
};

TEST_F(Ads, StartUpInitialisesTheServiceAndLogsItsAnswer) {
  EXPECT_EQ(ads().initialised, 1);
  EXPECT_NE(rig.log().find("`````````````````初始化``````True-----scripted"), std::string::npos);
}

// globe::ad_int hands the work from the callbacks to the tick. The request sets 1 and the cached
// callback 2; the tick then shows the ad and puts it to -1. An arrived reward sets 3, and the next
// tick pays and puts it back to -1.
TEST(AdLifecycle, EachRewardIsRequestedShownAndGrantedOnceByTheTick) {
  struct Case {
    slot::Button button;
    const char* kind;
    int32_t crystals;
    int32_t gg;
  };
  const Case cases[] = {
      {.button = slot::but::watch_ad, .kind = "shuijing", .crystals = 55000, .gg = 0},
      {.button = slot::but::sweep, .kind = "saodang", .crystals = 5000, .gg = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A new game for each case, so crystals start at 5000 and gg at 0 again.
    ServiceRig rig;
    rig.begin();
    ScriptedAds& ads = *rig.ads;
    rig.tap(c.button);
    EXPECT_EQ(globe::ad_int, 1);
    EXPECT_EQ(globe::ad_string, c.kind);
    EXPECT_EQ(rig.status(), "初始化开始");
    ASSERT_EQ(ads.requests.size(), 1u);
    const services::AdSlot& slot = ads.requests[0].slot;
    EXPECT_EQ(slot.code_id, "900000001");
    EXPECT_TRUE(slot.support_deep_link);
    EXPECT_EQ(slot.image_width, 1080);
    EXPECT_EQ(slot.image_height, 1920);
    EXPECT_EQ(slot.user_id, "user123");
    EXPECT_EQ(slot.media_extra, "media_extra");
    EXPECT_EQ(slot.orientation, services::Orientation::Horizontal);
    EXPECT_TRUE(ads.requests[0].main);
    EXPECT_EQ(ads.loaders, 1);
    EXPECT_EQ(ads.permissions, 1);

    auto ad = ads.answer();
    EXPECT_EQ(rig.status(), "广告就绪:可以观看");
    EXPECT_EQ(globe::ad_int, 2);
    ASSERT_TRUE(ad->main && ad->again && ad->download);
    EXPECT_EQ(rig.z->rewardAd, ad);

    rig.ticks(1);
    EXPECT_EQ(globe::ad_int, -1);
    EXPECT_EQ(ad->shows, 1);

    watch(*ad->main);
    EXPECT_EQ(globe::ad_int, 3);
    EXPECT_EQ(rig.status(), "OnRewardArrived");
    // The first report has set 3, and a repeat before the tick still leaves one payment due. The
    // repeat after the tick has to leave -1 in place, for a 3 would pay a second time.
    ad->main->on_reward_arrived(true, 0, std::nullopt);  // reported twice before the tick
    rig.ticks(1);
    EXPECT_EQ(globe::ad_int, -1);
    ad->main->on_reward_arrived(true, 0, std::nullopt);  // and once more after it
    rig.ticks(1);
    EXPECT_EQ(globe::ad_int, -1);

    ad->main->on_closed();
    EXPECT_TRUE(ad->disposed);
    EXPECT_EQ(rig.z->rewardAd, nullptr);

    EXPECT_EQ(rig.z->shangdian_data.shuijing, c.crystals);
    EXPECT_EQ(rig.z->shangdian_data.gg, c.gg);
    // Read back from the file, because the payment has to be on disk by now and not only held in
    // memory.
    const auto saved = nlohmann::json::parse(rig.read("shangdian.json"));
    EXPECT_EQ(saved["shuijing"], c.crystals);
    EXPECT_EQ(saved["gg"], c.gg);
    if (c.gg == 0) {
      EXPECT_EQ(rig.text(slot::txt::crystal_count), "5.5w");
    }
    EXPECT_EQ(rig.z->list_xinxi_sz.back(), "gain");
    EXPECT_EQ(std::count(rig.z->list_xinxi_sz.begin(), rig.z->list_xinxi_sz.end(), "gain"), 1);
  }
}

TEST_F(Ads, ALoadErrorShowsTheMessageAndLeavesTheRequestOpen) {
  rig.tap(slot::but::watch_ad);
  ads().requests.back().listener->on_error(40020, "暂无广告");
  // Many ticks later the request still stands at 1: an error doesn't reset it, and the tick
  // neither shows nor pays anything in that state.
  rig.ticks(60);
  EXPECT_EQ(rig.status(), "暂无广告");
  EXPECT_EQ(globe::ad_int, 1);
  EXPECT_EQ(rig.z->rewardAd, nullptr);
  EXPECT_EQ(rig.z->shangdian_data.shuijing, 5000);
  EXPECT_NE(rig.log().find("ERROR OnRewardError: 暂无广告  on main thread: True"), std::string::npos);
}

TEST_F(Ads, ASecondRequestDisposesOfTheHeldAdAndIgnoresTheFirstOnesAnswers) {
  rig.tap(slot::but::watch_ad);
  auto first = ads().answer();
  // Pressing again while an ad is held disposes of it before the next one is loaded, so the game
  // holds one at a time.
  rig.tap(slot::but::watch_ad);
  EXPECT_TRUE(first->disposed);
  EXPECT_EQ(rig.z->rewardAd, nullptr);
  EXPECT_EQ(ads().loaders, 1) << "one loader handle for the whole run";
  EXPECT_EQ(ads().permissions, 2);
  // The listeners of the first request are still alive and reachable here. If they counted,
  // on_cached would set 2 with no ad held, and the watched video would set 3 and pay; ad_int must
  // stay at the 1 of the second request.
  ads().requests[0].listener->on_cached();
  watch(*first->main);
  EXPECT_EQ(globe::ad_int, 1);
  rig.ticks(1);
  EXPECT_EQ(rig.z->shangdian_data.shuijing, 5000);
}

TEST_F(Ads, TheSecondVideoNeverPays) {
  auto ad = shown_ad();
  // The second video has a listener of its own that writes status lines starting with `again` but
  // doesn't set 3, so the tick finds nothing to pay. Its closing leaves the ad alone; the first
  // listener's on_closed is what disposes of it.
  watch(*ad->again);
  EXPECT_EQ(globe::ad_int, -1);
  EXPECT_EQ(rig.status(), "again OnRewardArrived verify:True rewardType:0 extraInfo:{k: v} on main thread: True");
  ad->again->on_reward_verified(true, 1, "奖励", 0, 1.5f);
  EXPECT_EQ(rig.status(), "again verify:True amount:1 name:奖励 rewardType:0 rewardPropose:1.5");
  ad->again->on_closed();
  EXPECT_FALSE(ad->disposed);
  rig.ticks(1);
  EXPECT_EQ(rig.z->shangdian_data.shuijing, 5000);
}

TEST_F(Ads, ShowingWithNoHeldAdGivesTheNotice) {
  globe::ad_int = 2;  // loaded, but nothing held
  rig.ticks(1);
  EXPECT_EQ(rig.last_notice(), "广告没准备好,再点一下啦.");
  // A closed ad is forgotten: showing again needs a new load.
  auto ad = shown_ad();
  ad->main->on_closed();
  // Setting 2 by hand imitates the cached state without a load. The tick must give the notice
  // instead of calling show() on the ad it has let go, so shows stays at 1.
  globe::ad_int = 2;
  rig.ticks(1);
  EXPECT_EQ(ad->shows, 1);
  EXPECT_EQ(rig.last_notice(), "广告没准备好,再点一下啦.");
  EXPECT_EQ(rig.z->texts_list.size(), 2u);
}

TEST_F(Ads, CallbacksOffTheMainThreadNeverTouchTheScreenOrPay) {
  rig.tap(slot::but::watch_ad);
  auto off = std::make_shared<ScriptedAd>();
  std::thread([&] {
    auto& l = *ads().requests.back().listener;
    l.on_loaded(off);
    l.on_cached();
  }).join();
  EXPECT_EQ(rig.status(), "初始化开始");
  EXPECT_EQ(globe::ad_int, 2) << "the cached flag is set from any thread";
  EXPECT_EQ(off->main, nullptr) << "no interaction listener off the main thread";
  EXPECT_TRUE(off->again && off->download);

  auto ad = shown_ad();  // loaded on the main thread, but its events come from another
  const std::string before = rig.status();
  std::thread([&] {
    // These events still reach the log, but off the main thread they change no status text, set no
    // 3 for a payment and dispose of nothing. The cached flag above is the exception, so a loaded
    // ad can still be shown.
    watch(*ad->main);
    ad->main->on_closed();
    ad->download->on_failed(10, 5, "f.apk", "app");
  }).join();
  EXPECT_EQ(rig.status(), before);
  EXPECT_EQ(globe::ad_int, -1);
  EXPECT_FALSE(ad->disposed);
  rig.ticks(1);
  EXPECT_EQ(rig.z->shangdian_data.shuijing, 5000);
  const std::string log = rig.log();
  EXPECT_NE(log.find("OnRewardArrived verify:True rewardType:0 extraInfo:{k: v} on main thread: False"),
            std::string::npos);
  EXPECT_NE(log.find("ERROR 下载失败，点击下载区域重新下载  on main thread: False"), std::string::npos);
}

TEST_F(Ads, EveryEventWritesItsStatusLine) {
  auto ad = shown_ad();
  struct Case {
    void (*fire)(ScriptedAd&);
    const char* status;
  };
  const Case cases[] = {
      {[](ScriptedAd& a) { a.main->on_shown(); }, "rewardVideoAd show"},
      {[](ScriptedAd& a) { a.main->on_bar_clicked(); }, "rewardVideoAd bar click"},
      {[](ScriptedAd& a) { a.main->on_skipped(); }, "rewardVideoAd skip"},
      {[](ScriptedAd& a) { a.main->on_completed(); }, "rewardVideoAd complete"},
      {[](ScriptedAd& a) { a.main->on_error(); }, "rewardVideoAd error"},
      {[](ScriptedAd& a) { a.main->on_reward_verified(false, 0, "n", 2, 0.25f); },
       "verify:False amount:0 name:n rewardType:2 rewardPropose:0.25"},
      {[](ScriptedAd& a) { a.again->on_shown(); }, "again rewardVideoAd show"},
      {[](ScriptedAd& a) { a.again->on_skipped(); }, "again rewardVideoAd skip"},
      {[](ScriptedAd& a) { a.download->on_active(10, 5, "f.apk", "app"); }, "下载中，点击下载区域暂停"},
      {[](ScriptedAd& a) { a.download->on_paused(10, 5, "f.apk", "app"); }, "下载暂停，点击下载区域继续"},
      {[](ScriptedAd& a) { a.download->on_failed(10, 5, "f.apk", "app"); }, "下载失败，点击下载区域重新下载"},
      {[](ScriptedAd& a) { a.download->on_finished(10, "f.apk", "app"); }, "下载完成"},
      {[](ScriptedAd& a) { a.download->on_installed("f.apk", "app"); }, "安装完成，点击下载区域打开"},
      {[](ScriptedAd& a) { a.main->on_reward_arrived(false, 0, std::nullopt); }, "OnRewardArrived"},
  };
  // All cases share one ad, and each expects a status unlike the one before, so an event that
  // writes nothing fails. The last leaves OnRewardArrived on screen, which on_idle below must not
  // change.
  for (const Case& c : cases) {
    c.fire(*ad);
    EXPECT_EQ(rig.status(), c.status);
  }
  ad->download->on_idle();
  EXPECT_EQ(rig.status(), "OnRewardArrived");
  EXPECT_EQ(globe::ad_int, -1) << "a reward reported as not valid pays nothing";
  const std::string log = rig.log();
  EXPECT_NE(log.find("rewardVideoAd verify:False amount:0 name:n on main thread: True"), std::string::npos);
  EXPECT_NE(log.find("下载暂停，点击下载区域继续  on main thread: True \n"), std::string::npos);
  EXPECT_NE(log.find("OnRewardArrived verify:False rewardType:0 extraInfo: on main thread: True"), std::string::npos);
  EXPECT_NE(log.find("ERROR rewardVideoAd error  on main thread: True"), std::string::npos);
}

TEST_F(Ads, ACallbackAfterTheControllerIsGoneDoesNothing) {
  rig.tap(slot::but::watch_ad);
  // The test keeps its own reference, since a service may hold the listener longer than the game
  // lives. The listener must notice that the controller is gone: on_loaded registers nothing, and
  // on_cached doesn't set the usual 2.
  auto listener = ads().requests.back().listener;
  rig.z.reset();
  rig.host.reset();
  auto ad = std::make_shared<ScriptedAd>();
  listener->on_loaded(ad);
  listener->on_cached();
  EXPECT_EQ(ad->main, nullptr);
  EXPECT_EQ(globe::ad_int, 1);
}

}  // namespace
