#pragma once
// What the executable needs from the game: its behaviours (before the scene loads) and the
// controller, created and started once the scene is loaded.

#include <memory>
#include <vector>

#include "engine/host.h"
#include "services/age_verification.h"
#include "services/rewarded_video.h"
#include "services/settings.h"

class zhuye;

namespace game {

// The platform services the host hands the controller; either may be absent.
struct Services {
  std::shared_ptr<services::RewardedVideoService> ad;
  std::shared_ptr<services::AgeVerificationService> age;
  services::Settings settings;
};

void register_behaviours(lv::BehaviourRegistry& registry);
// The desktop's stand-ins for the phone's advertising and verification services, set up from
// settings.json. With `threads` false every callback comes on the main thread (a browser has no
// other), whatever the settings ask.
Services stand_in_services(lv::Host& host, bool threads = true);
// Creates the controller, registers its per-tick work with the host, runs start-up.
std::shared_ptr<zhuye> start(lv::Host& host, Services services = {});
// The screens the player may open from the map, first the likeliest (Host::prepare).
std::vector<lv::Control*> from_the_map(zhuye& z);

}  // namespace game
