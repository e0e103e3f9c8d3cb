#include "shell/game_entry.h"

#include "shell/effect_behaviours.h"
#include "shell/zhuye.h"

namespace game {

void register_behaviours(lv::BehaviourRegistry& registry) { register_effect_behaviours(registry); }

std::shared_ptr<zhuye> start(lv::Host& host) {
  auto z = std::make_shared<zhuye>(host);
  // The ticker keeps the controller alive for as long as the host runs.
  host.add_ticker([z] { z->FixedUpdate(); });
  z->Start();
  return z;
}

}  // namespace game
