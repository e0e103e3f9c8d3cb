#include "shell/game_entry.h"

#include "battle/battle.h"
#include "battle/beisu.h"
#include "engine/effect_behaviours.h"
#include "services/desktop/desktop_ad.h"
#include "services/desktop/desktop_age.h"
#include "shell/slot_names.h"
#include "shell/zhuye.h"

namespace game {

void register_behaviours(lv::BehaviourRegistry& registry) { register_effect_behaviours(registry); }

Services stand_in_services(lv::Host& host, bool threads) {
  const nlohmann::json settings = services::settings_document(host.files());
  auto ad = services::desktop::read_ad_settings(settings);
  if (!threads) ad.other_thread = false;
  return {
      .ad = services::desktop::rewarded_video(host, ad),
      .age = std::make_shared<services::desktop::DesktopAgeVerification>(
          host, services::desktop::read_age_settings(settings)),
      .settings = services::read_settings(settings),
  };
}

std::shared_ptr<zhuye> start(lv::Host& host, Services services) {
  auto z = std::make_shared<zhuye>(host);
  z->ad_sdk = std::move(services.ad);
  z->shiming_sdk = std::move(services.age);
  z->ad_code_id = services.settings.ad_code_id;
  z->shiming_client_id = services.settings.age_client_id;
  z->shiming = services.settings.shiming;
  auto b = std::make_shared<battle>(host.rng());
  // The tickers keep both controllers alive for as long as the host runs. The battle plays
  // after the controller within a tick, so a result it posts is settled on the next one.
  host.add_ticker([z] { z->FixedUpdate(); });
  // The battle may play faster than the tick (battle/beisu.h); the controller never does.
  host.add_ticker([z, b] { beisu::tick(*b, z->zhandou_beisu); });
  host.on_back([z] { z->fanhui(); });
  host.set_slot_names(slot::names());
  host.on_lifecycle([z](lv::Lifecycle l) {
    if (l != lv::Lifecycle::Foreground) z->baocun_quanbu();
  });
  z->Start();
  host.prepare(from_the_map(*z));
  return z;
}

// The lineup a battle node opens, then the tabs and pages: what they show is made ready while
// the map is idle, so no first opening waits for its pictures.
std::vector<lv::Control*> from_the_map(zhuye& z) {
  using namespace slot;
  std::vector<lv::Control*> ahead{z.button(but::lineup_panel)};
  for (slot::Button b : {but::heroes_tab_panel, but::bag_tab_panel, but::summon_tab_panel, but::town_tab_panel,
                         but::shop_panel, but::hero_detail_panel})
    ahead.push_back(z.button(b));
  ahead.insert(ahead.end(), z.list_image_chengzhen_sz.begin(), z.list_image_chengzhen_sz.end());
  for (slot::Image i : {img::detail_page_star_up, img::detail_page_awakening}) ahead.push_back(z.image(i));
  std::erase(ahead, nullptr);
  return ahead;
}

}  // namespace game
