/*
 * Plays a pretend rewarded video and reports it to the game's listeners. A Service owns one Core
 * and hands out Loaders; a load answers after a delay with an error or a VideoAd, whose show
 * starts playback in the Core. From then on the host's ticker counts the video down and the
 * panel's buttons act on it. Load answers and listener calls go out through the courier, which
 * decides the thread. Ads, loaders, clicks and the ticker hold the Core weakly, so they do nothing
 * once it is gone.
 */
#include "services/desktop/desktop_ad.h"

#include <mutex>

#include "engine/log.h"
#include "services/desktop/courier.h"
#include "services/settings.h"

namespace services::desktop {

namespace {

constexpr int32_t kBadSlot = 40006;
constexpr double kDownloadStep = 1.0;  // host seconds between download events

// VideoAd needs only the name here. Its show calls into Core and is therefore defined after that
// class.
class Core;

// The ad object the game holds. Its listeners can be set, fetched and dropped from different
// threads, so they are reached under mu_. It has to be owned by a shared_ptr, as load arranges,
// because show passes shared_from_this to the Core.
class VideoAd : public RewardVideoAd, public std::enable_shared_from_this<VideoAd> {
 public:
  explicit VideoAd(std::weak_ptr<Core> core) : core_(std::move(core)) {}

  ExtraInfo media_extra_info() override { return {{"source", "desktop"}}; }
  // The main flag has no effect here; the other_thread setting alone decides where callbacks run.
  void set_interaction_listener(std::shared_ptr<RewardAdInteractionListener> l, bool main) override {
    std::lock_guard<std::mutex> lock(mu_);
    main_ = std::move(l);
    (void)main;
  }
  void set_again_interaction_listener(std::shared_ptr<RewardAdInteractionListener> l, bool main) override {
    std::lock_guard<std::mutex> lock(mu_);
    again_ = std::move(l);  // the stand-in never offers a second video
    (void)main;
  }
  void set_download_listener(std::shared_ptr<AppDownloadListener> l, bool main) override {
    std::lock_guard<std::mutex> lock(mu_);
    download_ = std::move(l);
    (void)main;
  }
  void show() override;
  void dispose() override {
    std::lock_guard<std::mutex> lock(mu_);
    disposed_ = true;  // the panel notices on its next tick; this may run on any thread
    // Callbacks already on their way look their listener up on delivery, find null and do nothing.
    main_.reset();
    again_.reset();
    download_.reset();
  }

  bool disposed() {
    std::lock_guard<std::mutex> lock(mu_);
    return disposed_;
  }
  // The listeners as they are now, or null once disposed; the caller keeps them alive while calling.
  std::shared_ptr<RewardAdInteractionListener> interaction() {
    std::lock_guard<std::mutex> lock(mu_);
    return main_;
  }
  std::shared_ptr<AppDownloadListener> download() {
    std::lock_guard<std::mutex> lock(mu_);
    return download_;
  }

 private:
  std::weak_ptr<Core> core_;
  std::mutex mu_;
  bool disposed_ = false;
  std::shared_ptr<RewardAdInteractionListener> main_, again_;
  std::shared_ptr<AppDownloadListener> download_;
};

// The service and its video panel; lives on the main thread, apart from the courier's thread.
class Core : public std::enable_shared_from_this<Core> {
 public:
  Core(lv::Host& host, const AdSettings& s) : host_(host), s_(s), courier_(host, s.other_thread) {}

  // Kept apart from the constructor because weak_from_this gives an empty pointer until a
  // shared_ptr owns the Core. Controls missing from the scene stay null, and the code that uses
  // them tests for that.
  void start() {
    auto& scene = host_.scene();
    panel_ = scene.find("guanggao_shipin");
    art_ = scene.find("guanggao_shipin/huamian");
    bar_ = scene.find("guanggao_shipin/jindu");
    countdown_ = scene.find("guanggao_shipin/daojishi");
    close_ = scene.find("guanggao_shipin/guanbi");
    skip_ = scene.find("guanggao_shipin/tiaoguo");
    more_ = scene.find("guanggao_shipin/liaojie");
    if (!panel_) lv::log::warn("the scene has no video panel; desktop videos play unseen and close themselves");
    std::weak_ptr<Core> w = weak_from_this();
    // A click locks the weak pointer for the length of the call, so the Core cannot vanish halfway
    // through its handler.
    auto wire = [&](lv::Control* b, void (Core::*fn)()) {
      if (b) b->on_click([w, fn] {
        if (auto c = w.lock()) ((*c).*fn)();
      });
    };
    wire(close_, &Core::closed_by_player);
    wire(skip_, &Core::skipped_by_player);
    wire(more_, &Core::bar_clicked);
    host_.add_ticker([w] {
      if (auto c = w.lock()) c->tick();
    });
    show(panel_, false);
  }

  void load(const AdSlot& slot, std::shared_ptr<RewardVideoLoadListener> l) {
    std::weak_ptr<Core> w = weak_from_this();
    // Tested before load_fails, so an invalid id gets kBadSlot even when the settings ask for
    // another error.
    if (!valid_code_id(slot.code_id)) {
      courier_.send(s_.load_seconds, [l] { l->on_error(kBadSlot, "代码位ID不合法"); });
      return;
    }
    if (s_.load_fails) {
      courier_.send(s_.load_seconds, [l, code = s_.error_code, m = s_.error_message] { l->on_error(code, m); });
      return;
    }
    auto ad = std::make_shared<VideoAd>(w);
    // All three calls share one routine, which fixes their order: the game stores the ad and sets
    // its listeners in on_loaded, before on_cached tells it that the video can be shown.
    courier_.send(s_.load_seconds, [l, ad] {
      l->on_loaded(ad);
      l->on_cached();
      l->on_cached(ad);
    });
  }

  // A second ad is ignored while one plays; it is not queued. The length is counted in ticks, so
  // 15 video_seconds become 15 * kTicksPerSecond.
  void play(std::shared_ptr<VideoAd> ad) {
    if (playing_ || ad->disposed()) return;
    playing_ = std::move(ad);
    left_ = static_cast<int64_t>(s_.video_seconds) * lv::kTicksPerSecond;
    total_ = left_;
    show(panel_, true);
    show(close_, false);
    show(skip_, s_.skip);
    show_countdown();
    tell([](RewardAdInteractionListener& l) { l.on_shown(); });
  }

 private:
  // Hiding changes only the visibility group: the control stays in the scene but is transparent
  // and takes no input. A null control is allowed.
  static void show(lv::Control* c, bool on) {
    if (c) c->group = on ? lv::VisGroup{} : lv::VisGroup{.alpha = 0, .interactable = false, .blocks = false};
  }

  // The routine holds the ad itself, since stop may clear playing_ before it runs. The listener is
  // fetched at delivery, so a dispose in between silences the call. Call this only while playing_
  // is set.
  void tell(std::function<void(RewardAdInteractionListener&)> fn) {
    courier_.send(0, [ad = playing_, fn = std::move(fn)] {
      if (auto l = ad->interaction()) fn(*l);
    });
  }

  void show_countdown() {
    // Rounds up so that the count does not reach 0 early: if a second had 50 ticks, 51 left would
    // show 2 and 50 would show 1.
    const int64_t secs = (left_ + lv::kTicksPerSecond - 1) / lv::kTicksPerSecond;
    if (countdown_) countdown_->text = left_ > 0 ? std::to_string(secs) + "秒后获得奖励" : "观看完成,可以关闭";
    const float done = total_ > 0 ? 1.0f - static_cast<float>(left_) / static_cast<float>(total_) : 1.0f;
    if (bar_) bar_->fill = done;
    if (art_) art_->scale = {1 + 0.08f * done, 1 + 0.08f * done, 1};  // a slow push-in while it plays
  }

  void tick() {
    if (!playing_) return;
    // A disposed ad ends without any callback, as its listeners are already gone.
    if (playing_->disposed()) {
      stop();
      return;
    }
    // The video has ended and the panel is waiting for the close button; without this return the
    // end would be reported again on each tick.
    if (left_ <= 0) return;
    --left_;
    show_countdown();
    if (left_ > 0) return;
    show(skip_, false);
    show(close_, true);
    // Copied into a local so that the delayed callbacks need no access to the Core.
    const bool valid = s_.reward_valid;
    tell([](RewardAdInteractionListener& l) { l.on_completed(); });
    tell([valid](RewardAdInteractionListener& l) { l.on_reward_verified(valid, 1, "奖励", 0, 1.0f); });
    tell([valid](RewardAdInteractionListener& l) {
      l.on_reward_arrived(valid, 0, ExtraInfo{{"reward_name", "奖励"}, {"reward_amount", "1"}});
    });
    // With no panel there is no button to press, so the video closes itself. left_ is 0 by now,
    // which closed_by_player requires.
    if (!panel_) closed_by_player();
  }

  void closed_by_player() {
    if (!playing_ || left_ > 0) return;  // a rewarded video cannot be closed before its end
    // Queued before stop, because tell takes the ad from playing_ and stop clears it.
    tell([](RewardAdInteractionListener& l) { l.on_closed(); });
    stop();
  }

  // A skip sends neither completion nor reward, only skipped and then closed. Once the countdown
  // has ended it is refused, and closing is the only way out.
  void skipped_by_player() {
    if (!playing_ || !s_.skip || left_ <= 0) return;
    tell([](RewardAdInteractionListener& l) { l.on_skipped(); });
    tell([](RewardAdInteractionListener& l) { l.on_closed(); });
    stop();
  }

  void bar_clicked() {
    if (!playing_) return;
    tell([](RewardAdInteractionListener& l) { l.on_bar_clicked(); });
    // The click itself is reported each time, but a download starts at most once per showing; stop
    // resets the flag.
    if (!s_.app_download || downloading_) return;
    downloading_ = true;
    const std::string file = "lumivar_friend.apk", app = "Lumivar好友";
    // The ad is captured because the steps may run after the video has closed. If it is disposed
    // meanwhile, the remaining steps find no listener. With kDownloadStep at 1 they fall at 0, 1
    // and 2 host seconds.
    auto step = [this, ad = playing_](double at, std::function<void(AppDownloadListener&)> fn) {
      courier_.send(at, [ad, fn = std::move(fn)] {
        if (auto l = ad->download()) fn(*l);
      });
    };
    step(0, [=](AppDownloadListener& l) { l.on_active(1 << 20, 1 << 18, file, app); });
    step(kDownloadStep, [=](AppDownloadListener& l) { l.on_finished(1 << 20, file, app); });
    step(2 * kDownloadStep, [=](AppDownloadListener& l) { l.on_installed(file, app); });
  }

  // Returns to idle without telling the listeners; callers queue their callbacks first.
  void stop() {
    playing_.reset();
    left_ = 0;
    downloading_ = false;
    show(panel_, false);
  }

  lv::Host& host_;
  AdSettings s_;
  Courier courier_;
  lv::Control *panel_ = nullptr, *art_ = nullptr, *bar_ = nullptr, *countdown_ = nullptr;
  lv::Control *close_ = nullptr, *skip_ = nullptr, *more_ = nullptr;
  std::shared_ptr<VideoAd> playing_;
  // left_ is 0 both when idle and when a video has ended but is still open; playing_ tells the two
  // apart.
  int64_t left_ = 0, total_ = 0;  // ticks
  bool downloading_ = false;
};

void VideoAd::show() {
  if (auto c = core_.lock()) c->play(shared_from_this());
}

// Once the service is gone, a load through a loader still held does nothing and sends no answer.
class Loader : public AdLoader {
 public:
  explicit Loader(std::weak_ptr<Core> core) : core_(std::move(core)) {}
  void load_reward_video(const AdSlot& slot, std::shared_ptr<RewardVideoLoadListener> l, bool) override {
    if (auto c = core_.lock()) c->load(slot, std::move(l));
  }

 private:
  std::weak_ptr<Core> core_;
};

// Holds the only lasting strong reference to the Core, so dropping the service ends playback too.
// start runs here because the shared_ptr now exists.
class Service : public RewardedVideoService {
 public:
  Service(lv::Host& host, const AdSettings& s) : core_(std::make_shared<Core>(host, s)), host_(host) { core_->start(); }
  // Answers through the host and not the courier, so other_thread does not affect it.
  void initialise(std::function<void(bool, const std::string&)> done) override {
    host_.after(0, [done = std::move(done)] { done(true, "desktop stand-in ready"); });
  }
  std::shared_ptr<AdLoader> create_loader() override { return std::make_shared<Loader>(core_); }
  void request_permission_if_necessary() override {}

 private:
  std::shared_ptr<Core> core_;
  lv::Host& host_;
};

}  // namespace

// A missing section gives the defaults silently; one that is not an object is logged first.
AdSettings read_ad_settings(const nlohmann::json& doc) {
  AdSettings s;
  if (!doc.is_object() || !doc.contains("desktop_ad")) return s;
  const nlohmann::json& d = doc["desktop_ad"];
  if (!d.is_object()) {
    warn_setting("desktop_ad", "an object");
    return s;
  }
  setting(d, "load_seconds", s.load_seconds, [](double v) { return v >= 0 && v <= 60; }, "0 to 60 seconds");
  // At least 1, because with 0 the countdown would begin at its end and tick would return before
  // reporting completion.
  setting(d, "video_seconds", s.video_seconds, [](int32_t v) { return v >= 1 && v <= 600; }, "1 to 600 seconds");
  setting(d, "load_fails", s.load_fails, kAny, "true or false");
  setting(d, "error_code", s.error_code, kAny, "a whole number");
  setting(d, "error_message", s.error_message, kAny, "a text");
  setting(d, "reward_valid", s.reward_valid, kAny, "true or false");
  setting(d, "skip", s.skip, kAny, "true or false");
  setting(d, "app_download", s.app_download, kAny, "true or false");
  setting(d, "other_thread", s.other_thread, kAny, "true or false");
  return s;
}

std::shared_ptr<RewardedVideoService> rewarded_video(lv::Host& host, const AdSettings& s) {
  return std::make_shared<Service>(host, s);
}

}  // namespace services::desktop
