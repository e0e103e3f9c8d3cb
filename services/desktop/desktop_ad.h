#pragma once
// The desktop stand-in for the rewarded-video service. Loading takes a moment of host time;
// showing plays our own full-screen video panel (assets/scene/ads.json) with a countdown, after
// which a close button appears. Its callbacks come in the order a real service sends them.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/host.h"
#include "services/rewarded_video.h"

namespace services::desktop {

struct AdSettings {
  double load_seconds = 1.0;
  int32_t video_seconds = 15;
  bool load_fails = false;  // every load answers with the error below
  int32_t error_code = 40020;
  std::string error_message = "暂无可播放的广告";
  bool reward_valid = true;
  bool skip = false;          // the player may skip (no reward)
  bool app_download = false;  // the ad's bar starts an app download
  bool other_thread = false;  // callbacks come on a thread of the service's own
};

// The "desktop_ad" section of the settings document; bad values are logged and left at default.
AdSettings read_ad_settings(const nlohmann::json& doc);

std::shared_ptr<RewardedVideoService> rewarded_video(lv::Host& host, const AdSettings& s);

}  // namespace services::desktop
