// What the game does with the events of a shown rewarded video and of an app download.
// Each event is logged with the thread it came on; only on the main thread does it touch the
// status line or earn the reward, and only while its ad is still the one held.

#include "services/guanggao_jianting.h"

#include "catalogue/globe.h"
#include "engine/format.h"
#include "engine/log.h"

namespace services {

namespace {

// Ends most of the log lines here, so a line shows whether its event came on the thread that may
// touch the controller.
std::string thread_note(bool main) { return std::string("  on main thread: ") + tf(main); }

// Missing info gives an empty text, while a present but empty map gives "{}", so the log tells the
// two apart. The comma test looks for a size above 1 because the opening brace is already in:
// {a=1, b=2} becomes "{a: 1, b: 2}", in the map's key order.
std::string extra_text(const std::optional<ExtraInfo>& extra) {
  if (!extra) return "";
  std::string s = "{";
  for (const auto& [k, v] : *extra) s += (s.size() > 1 ? ", " : "") + k + ": " + v;
  return s + "}";
}

// Calls fn(controller) while the ad this listener was set on is still held for its request.
class AdEvents {
 public:
  // The ad is kept as a bare pointer that is only compared, never dereferenced, so a listener
  // neither owns its ad nor keeps it alive.
  AdEvents(std::shared_ptr<fuwu_bangding> b, uint64_t qingqiu, const RewardVideoAd* ad)
      : b_(std::move(b)), qingqiu_(qingqiu), ad_(ad) {}

  template <class F>
  void held(F&& fn) {
    with_request(b_, qingqiu_, [&](zhuye& z) {
      // The request alone is not enough: once the ad has been replaced or let go, its late events
      // fail this test and are dropped, log line included.
      if (z.rewardAd.get() == ad_) fn(z);
    });
  }

 private:
  std::shared_ptr<fuwu_bangding> b_;
  uint64_t qingqiu_;
  const RewardVideoAd* ad_;
};

// AdEvents is a private base, so held() stays a tool of this class while callers see just the
// listener interface.
class Interaction : public RewardAdInteractionListener, AdEvents {
 public:
  Interaction(std::shared_ptr<fuwu_bangding> b, uint64_t qingqiu, const RewardVideoAd* ad, bool again)
      : AdEvents(std::move(b), qingqiu, ad), p_(again ? "again " : ""), again_(again) {}

  void on_shown() override { plain("rewardVideoAd show"); }
  void on_bar_clicked() override { plain("rewardVideoAd bar click"); }
  void on_skipped() override { plain("rewardVideoAd skip"); }
  void on_completed() override { plain("rewardVideoAd complete"); }
  void on_error() override {
    const bool main = on_main_thread();
    held([&](zhuye& z) {
      lv::log::error(p_ + "rewardVideoAd error" + thread_note(main));
      if (main) z.ad_zhuangtai(p_ + "rewardVideoAd error");
    });
  }

  void on_closed() override {
    const bool main = on_main_thread();
    held([&](zhuye& z) {
      lv::log::info(p_ + "rewardVideoAd close" + thread_note(main));
      // Closing the second video, or a close reported off the main thread, is logged and leaves
      // the ad held.
      if (!main || again_) return;
      // dispose() needs the pointer, so it comes before reset(). After that held() no longer
      // matches, and a reward reported later by this ad is ignored.
      z.rewardAd->dispose();
      z.rewardAd.reset();
    });
  }

  // Reports the answer and pays nothing; the reward is earned in on_reward_arrived.
  void on_reward_verified(bool verified, int32_t amount, const std::string& name, int32_t type,
                          float proposal) override {
    const bool main = on_main_thread();
    held([&](zhuye& z) {
      const std::string what =
          std::string("verify:") + tf(verified) + " amount:" + std::to_string(amount) + " name:" + name;
      lv::log::info(p_ + "rewardVideoAd " + what + " on main thread: " + tf(main));
      if (main)
        z.ad_zhuangtai(p_ + what + " rewardType:" + std::to_string(type) +
                       " rewardPropose:" + lv::format_float(proposal));
    });
  }

  void on_reward_arrived(bool valid, int32_t type, const std::optional<ExtraInfo>& extra) override {
    const bool main = on_main_thread();
    held([&](zhuye& z) {
      const std::string line = p_ + "OnRewardArrived verify:" + tf(valid) + " rewardType:" + std::to_string(type) +
                               " extraInfo:" + extra_text(extra) + " on main thread: " + tf(main);
      lv::log::info(line);
      // Leaves before paid_ is touched, so an event on another thread does not use up the one
      // reward.
      if (!main) return;
      if (again_) {
        z.ad_zhuangtai(line);  // the second video never pays
        return;
      }
      // One reward per ad, however often the service reports it.
      if (valid && !paid_) {
        // With two valid reports on the main thread, the first sets paid_ and stores 3, and the
        // second changes just the status line. The value is assigned, not added to what was there.
        paid_ = true;
        globe::ad_int = 3;
      }
      z.ad_zhuangtai("OnRewardArrived");
    });
  }

 private:
  // Shared body of the events that do no more than report themselves; the status line leaves out
  // the thread note.
  void plain(const std::string& what) {
    const bool main = on_main_thread();
    held([&](zhuye& z) {
      lv::log::info(p_ + what + thread_note(main));
      if (main) z.ad_zhuangtai(p_ + what);
    });
  }

  std::string p_;
  bool again_;
  bool paid_ = false;  // under the binding's lock
};

// Turns download events into fixed texts; the byte counts, file and app names the service passes
// are not used.
class Download : public AppDownloadListener, AdEvents {
 public:
  using AdEvents::AdEvents;

  void on_idle() override {}
  void on_active(int64_t, int64_t, const std::string&, const std::string&) override {
    report("下载中，点击下载区域暂停", "", false);
  }
  void on_paused(int64_t, int64_t, const std::string&, const std::string&) override {
    report("下载暂停，点击下载区域继续", " ", false);
  }
  void on_failed(int64_t, int64_t, const std::string&, const std::string&) override {
    report("下载失败，点击下载区域重新下载", "", true);
  }
  void on_finished(int64_t, const std::string&, const std::string&) override { report("下载完成", "", false); }
  void on_installed(const std::string&, const std::string&) override {
    report("安装完成，点击下载区域打开", "", false);
  }

 private:
  // The log line carries the thread note and `tail`, while the player sees `text` alone.
  void report(const std::string& text, const char* tail, bool as_error) {
    const bool main = on_main_thread();
    held([&](zhuye& z) {
      const std::string line = text + thread_note(main) + tail;
      if (as_error) lv::log::error(line);
      else lv::log::info(line);
      if (main) z.ad_zhuangtai(text);
    });
  }
};

}  // namespace

std::shared_ptr<RewardAdInteractionListener> interaction_listener(std::shared_ptr<fuwu_bangding> b,
                                                                  uint64_t qingqiu, const RewardVideoAd* ad,
                                                                  bool again) {
  // The listener shares ownership of the binding, which therefore lives at least as long as the
  // service keeps the listener.
  return std::make_shared<Interaction>(std::move(b), qingqiu, ad, again);
}

std::shared_ptr<AppDownloadListener> download_listener(std::shared_ptr<fuwu_bangding> b, uint64_t qingqiu,
                                                       const RewardVideoAd* ad) {
  return std::make_shared<Download>(std::move(b), qingqiu, ad);
}

}  // namespace services
