/*
 * Starts the game in a fixed order: the ad service and controls come first, then the battle
 * widgets and catalogue set-up, and the save files are loaded after those.
 */
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "services/fuwu_bangding.h"
#include "shell/zhuye.h"

void zhuye::Start() {
  host.keep_screen_awake();
  host.run_in_background();
  if (ad_sdk) {
    auto b = fuwu_bd;
    // The callback captures a copy of the binding rather than this, and reaches the controller
    // through with_controller.
    ad_sdk->initialise([b](bool ok, const std::string& m) {
      services::with_controller(b, [&](zhuye& z) { z.callbackmethod(ok, m); });
    });
  }
  shiming_fun();
  bangding_anniu();
  zhandou_kongjian().bat_image = image(slot::img::battle_screen);
  chushihua();
  // Stays after chushihua(): loading measures saves against the lengths of the globe tables.
  reload_chishu();
  reload_beisu();
}

void zhuye::chushihua() {
  zhandou_kongjian().jineng_name = text(slot::txt::battle_banner);
  zhandou_kongjian().huihe_txt = text(slot::txt::battle_round);
  zhandou_kongjian().rizhi_txt = text(slot::txt::battle_log);
  globe::chushihua_zhuangtai();
  globe::chushihua_wupin();
  globe::chushihua_juese();
  globe::chushihua_ditu();
  globe::chushihua_jineng();
  globe::chushihua_chengjiu();
  chushihua_kongjian();
}
