/*
 * Replaces the advert and age services without a thread, timer or screen. The game registers its
 * listeners on these objects, and the test then fires them: answer() delivers an ad for the latest
 * request, and watch() plays it through a listener. Counters and stored requests let the test
 * check what the game asked for and how often.
 */
#pragma once
// Services that do only what the test tells them, recording every call the game makes.

#include <memory>
#include <string>
#include <vector>

#include "services/age_verification.h"
#include "services/rewarded_video.h"

struct ScriptedAd : services::RewardVideoAd {
  std::shared_ptr<services::RewardAdInteractionListener> main, again;
  std::shared_ptr<services::AppDownloadListener> download;
  int shows = 0;
  bool disposed = false;

  services::ExtraInfo media_extra_info() override { return {}; }
  void set_interaction_listener(std::shared_ptr<services::RewardAdInteractionListener> l, bool) override {
    main = std::move(l);
  }
  void set_again_interaction_listener(std::shared_ptr<services::RewardAdInteractionListener> l, bool) override {
    again = std::move(l);
  }
  void set_download_listener(std::shared_ptr<services::AppDownloadListener> l, bool) override {
    download = std::move(l);
  }
  void show() override { ++shows; }
  void dispose() override { disposed = true; }
};

struct ScriptedAds : services::RewardedVideoService, services::AdLoader {
  struct Request {
    services::AdSlot slot;
    std::shared_ptr<services::RewardVideoLoadListener> listener;
    bool main = false;
  };
  int initialised = 0, loaders = 0, permissions = 0;
  std::vector<Request> requests;

  void initialise(std::function<void(bool, const std::string&)> done) override {
    ++initialised;
    // Answers before returning, so start-up has nothing to wait for.
    done(true, "scripted");
  }
  std::shared_ptr<services::AdLoader> create_loader() override {
    ++loaders;
    // The handle owns nothing: its shared owner is empty, so releasing it never deletes this
    // object, and the test must keep ScriptedAds alive while the game uses it.
    return std::shared_ptr<services::AdLoader>(std::shared_ptr<void>(), this);  // owned by the test
  }
  void request_permission_if_necessary() override { ++permissions; }
  void load_reward_video(const services::AdSlot& slot, std::shared_ptr<services::RewardVideoLoadListener> l,
                         bool main) override {
    requests.push_back({slot, std::move(l), main});
  }

  // Answers the latest request with a new ad, loaded and cached, as a service does.
  std::shared_ptr<ScriptedAd> answer() {
    auto ad = std::make_shared<ScriptedAd>();
    // There must be a request already, since back() on an empty vector is undefined. The ad is
    // loaded before it is reported cached: the cached flag lets the next tick show it, and by then
    // the game has to hold it.
    auto& l = *requests.back().listener;
    l.on_loaded(ad);
    l.on_cached();
    l.on_cached(ad);
    return ad;
  }
};

// Plays a whole rewarded video on `l`: shown, completed, verified, arrived.
inline void watch(services::RewardAdInteractionListener& l, bool valid = true) {
  l.on_shown();
  l.on_completed();
  l.on_reward_verified(valid, 1, "奖励", 0, 1.0f);
  // The arrival comes last, so its text is the status left on screen.
  l.on_reward_arrived(valid, 0, services::ExtraInfo{{"k", "v"}});
}

struct ScriptedAge : services::AgeVerificationService {
  services::AgeCheckSetup setup;
  int initialised = 0, started = 0, entered = 0, age_reads = 0;
  std::vector<std::string> player_ids;
  bool own_login = true;
  int32_t age = 16;

  void initialise(services::AgeCheckSetup s) override {
    ++initialised;
    setup = std::move(s);
  }
  void start_up(bool own, const std::string& player_id) override {
    ++started;
    own_login = own;
    player_ids.push_back(player_id);
  }
  int32_t age_limit() override {
    ++age_reads;
    return age;
  }
  void enter_game() override { ++entered; }
};
