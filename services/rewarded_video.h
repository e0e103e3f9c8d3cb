#pragma once
// What the game asks of a rewarded-video advertising service, and the callbacks it hands it.
// A phone build passes the platform's own service; the desktop build passes a stand-in
// (services/desktop/) and tests pass scripted ones. The service may call back on any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace services {

enum class Orientation { Vertical, Horizontal };

// The placement an ad is requested for.
struct AdSlot {
  std::string code_id;  // nine digits, from the settings
  bool support_deep_link = true;
  int image_width = 1080;
  int image_height = 1920;
  std::string user_id;
  std::string media_extra;
  Orientation orientation = Orientation::Horizontal;
};

using ExtraInfo = std::map<std::string, std::string>;

// Events of a shown ad: the main video, or the optional second one ("again").
class RewardAdInteractionListener {
 public:
  virtual ~RewardAdInteractionListener() = default;
  virtual void on_shown() = 0;
  virtual void on_bar_clicked() = 0;
  virtual void on_closed() = 0;
  virtual void on_skipped() = 0;
  virtual void on_completed() = 0;
  virtual void on_error() = 0;
  virtual void on_reward_verified(bool verified, int32_t amount, const std::string& name, int32_t type,
                                  float proposal) = 0;
  virtual void on_reward_arrived(bool valid, int32_t type, const std::optional<ExtraInfo>& extra) = 0;
};

// Events of an ad that installs an app.
class AppDownloadListener {
 public:
  virtual ~AppDownloadListener() = default;
  virtual void on_idle() = 0;
  virtual void on_active(int64_t total, int64_t current, const std::string& file, const std::string& app) = 0;
  virtual void on_paused(int64_t total, int64_t current, const std::string& file, const std::string& app) = 0;
  virtual void on_failed(int64_t total, int64_t current, const std::string& file, const std::string& app) = 0;
  virtual void on_finished(int64_t total, const std::string& file, const std::string& app) = 0;
  virtual void on_installed(const std::string& file, const std::string& app) = 0;
};

// A loaded rewarded video.
class RewardVideoAd {
 public:
  virtual ~RewardVideoAd() = default;
  virtual ExtraInfo media_extra_info() = 0;
  virtual void set_interaction_listener(std::shared_ptr<RewardAdInteractionListener> l, bool callback_on_main_thread) = 0;
  virtual void set_again_interaction_listener(std::shared_ptr<RewardAdInteractionListener> l,
                                              bool callback_on_main_thread) = 0;
  virtual void set_download_listener(std::shared_ptr<AppDownloadListener> l, bool callback_on_main_thread) = 0;
  virtual void show() = 0;
  virtual void dispose() = 0;  // releases the ad; it calls back no more
};

// The answer to a load request.
class RewardVideoLoadListener {
 public:
  virtual ~RewardVideoLoadListener() = default;
  virtual void on_error(int32_t code, const std::string& message) = 0;
  virtual void on_loaded(std::shared_ptr<RewardVideoAd> ad) = 0;
  virtual void on_express_loaded(std::shared_ptr<RewardVideoAd> ad) = 0;
  virtual void on_cached() = 0;  // the video itself is on the device: it can be shown
  virtual void on_cached(std::shared_ptr<RewardVideoAd> ad) = 0;
};

// The handle ads are loaded through.
class AdLoader {
 public:
  virtual ~AdLoader() = default;
  virtual void load_reward_video(const AdSlot& slot, std::shared_ptr<RewardVideoLoadListener> l,
                                 bool callback_on_main_thread) = 0;
};

class RewardedVideoService {
 public:
  virtual ~RewardedVideoService() = default;
  virtual void initialise(std::function<void(bool success, const std::string& message)> done) = 0;
  virtual std::shared_ptr<AdLoader> create_loader() = 0;
  virtual void request_permission_if_necessary() = 0;
};

}  // namespace services
