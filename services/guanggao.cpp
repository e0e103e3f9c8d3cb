// The game's side of the rewarded video: requests, the load answer, showing, and the status line.
// Callbacks never grant anything: they move globe::ad_int and the tick pays (core/tick.cpp).

#include "catalogue/globe.h"
#include "engine/log.h"
#include "services/fuwu_bangding.h"
#include "services/guanggao_jianting.h"

using services::on_main_thread;
using services::tf;

namespace {

// Carries the answers of one load request. Each goes through the shared binding and is dropped
// when the controller is gone or a newer request has begun.
class LoadListener : public services::RewardVideoLoadListener {
 public:
  LoadListener(std::shared_ptr<fuwu_bangding> b, uint64_t qingqiu) : b_(std::move(b)), qingqiu_(qingqiu) {}

  void on_error(int32_t code, const std::string& message) override {
    (void)code;
    // Noted because only the main thread may write the status line; the log names the thread as
    // well.
    const bool main = on_main_thread();
    services::with_request(b_, qingqiu_, [&](zhuye& z) {
      if (main) z.ad_zhuangtai(message);
      lv::log::error("OnRewardError: " + message + "  on main thread: " + tf(main));
    });
  }

  void on_loaded(std::shared_ptr<services::RewardVideoAd> ad) override {
    // A null ad is ignored, and the one already held stays.
    if (!ad) return;
    const bool main = on_main_thread();
    services::with_request(b_, qingqiu_, [&](zhuye& z) {
      if (main) z.ad_zhuangtai("正在加载");
      ad->media_extra_info();
      if (main)
        ad->set_interaction_listener(services::interaction_listener(b_, qingqiu_, ad.get(), false),
                                     zhuye::callbackOnMainThread);
      ad->set_again_interaction_listener(services::interaction_listener(b_, qingqiu_, ad.get(), true),
                                         zhuye::callbackOnMainThread);
      ad->set_download_listener(services::download_listener(b_, qingqiu_, ad.get()), zhuye::callbackOnMainThread);
      // Replaces the ad held so far and disposes of it. The comparison keeps a repeated answer
      // with the same ad from disposing of the one about to be kept.
      if (z.rewardAd && z.rewardAd != ad) z.rewardAd->dispose();
      z.rewardAd = std::move(ad);
    });
  }

  void on_express_loaded(std::shared_ptr<services::RewardVideoAd>) override {}

  void on_cached() override {
    const bool main = on_main_thread();
    services::with_request(b_, qingqiu_, [&](zhuye& z) {
      if (main) z.ad_zhuangtai("广告就绪:可以观看");
      globe::ad_int = 2;  // the next tick shows it
    });
  }

  void on_cached(std::shared_ptr<services::RewardVideoAd>) override {
    const bool main = on_main_thread();
    services::with_request(b_, qingqiu_, [&](zhuye&) {
      lv::log::info(std::string("OnRewardVideoCached RewardVideoAd ad on main thread: ") + tf(main));
    });
  }

 private:
  std::shared_ptr<fuwu_bangding> b_;
  uint64_t qingqiu_;
};

}  // namespace

void zhuye::callbackmethod(bool success, const std::string& message) {
  lv::log::info(std::string(17, '`') + "初始化" + std::string(6, '`') + tf(success) + "-----" + message);
}

void zhuye::kan_gg() {
  // Set before the request, because a service may answer inside the load call: its 2 would
  // otherwise be overwritten by this 1.
  globe::ad_int = 1;
  globe::ad_string = "shuijing";
  LoadRewardAd(ad_code_id);
}

// Creates the loader on first use and keeps it for later requests, while the permission request is
// repeated on each call. Null means there is no service.
std::shared_ptr<services::AdLoader> zhuye::ad_loader() {
  if (!ad_sdk) return nullptr;
  if (!adNative) adNative = ad_sdk->create_loader();
  ad_sdk->request_permission_if_necessary();
  return adNative;
}

void zhuye::LoadRewardAd(const std::string&) {
  ad_zhuangtai("初始化开始");
  std::lock_guard<std::recursive_mutex> lock(fuwu_bd->mu);
  // Raising the number makes older requests stale: if request 3 is still loading when 4 begins,
  // its answers no longer match and are dropped.
  const uint64_t q = ++fuwu_bd->qingqiu;
  if (rewardAd) {
    rewardAd->dispose();
    rewardAd.reset();
  }
  const services::AdSlot slot{
      .code_id = ad_code_id,
      .support_deep_link = true,
      .image_width = 1080,
      .image_height = 1920,
      .user_id = "user123",
      .media_extra = "media_extra",
      .orientation = services::Orientation::Horizontal,
  };
  const auto loader = ad_loader();
  if (!loader) {
    lv::log::warn("no rewarded-video service in this build; the request stays open");
    return;
  }
  // Called with the lock held, which is why the mutex is recursive: an answer given inside this
  // call locks it again on the same thread.
  loader->load_reward_video(slot, std::make_shared<LoadListener>(fuwu_bd, q), callbackOnMainThread);
}

// The pointer is copied under the lock and show is called outside it, so callbacks on another
// thread are not held up meanwhile. The copy keeps the ad alive even if rewardAd is replaced.
void zhuye::ShowRewardAd() {
  std::shared_ptr<services::RewardVideoAd> ad;
  {
    std::lock_guard<std::recursive_mutex> lock(fuwu_bd->mu);
    ad = rewardAd;
  }
  if (ad) ad->show();
  else text_dis_f("广告没准备好,再点一下啦.");
}

void zhuye::ad_zhuangtai(const std::string& line) {
  if (!on_main_thread()) return;  // another thread never touches the screen
  set_text(text(slot::txt::ad_status), 0, line);
}
