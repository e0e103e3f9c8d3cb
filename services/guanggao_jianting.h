#pragma once
// The listeners the game sets on a loaded rewarded video (services/guanggao_jianting.cpp).

#include <memory>

#include "services/fuwu_bangding.h"

namespace services {

// A listener for the ad `ad` of request `qingqiu`; `again` for the optional second video.
std::shared_ptr<RewardAdInteractionListener> interaction_listener(std::shared_ptr<fuwu_bangding> b,
                                                                  uint64_t qingqiu, const RewardVideoAd* ad,
                                                                  bool again);
std::shared_ptr<AppDownloadListener> download_listener(std::shared_ptr<fuwu_bangding> b, uint64_t qingqiu,
                                                       const RewardVideoAd* ad);

}  // namespace services
