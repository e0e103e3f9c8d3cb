#pragma once
// What the executable needs from the game: its behaviours (before the scene loads) and the
// controller, created and started once the scene is loaded.

#include <memory>

#include "engine/host.h"

class zhuye;

namespace game {

void register_behaviours(lv::BehaviourRegistry& registry);
// Creates the controller, registers its per-tick work with the host, runs start-up.
std::shared_ptr<zhuye> start(lv::Host& host);

}  // namespace game
