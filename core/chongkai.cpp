#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

void zhuye::chongkai() {
  beifen_baocun();  // a reset is the one loss a player most often regrets
  JsonSaveLoadModule::chongkai();
  reload_youxi();
}

void zhuye::reload_youxi() {
  // The world clock starts again from the files: nothing counted on the old one may outlive it.
  saodang_time = 0;
  ++saodang_lun;
  chushihua_yanse();
  reload_chishu();
  candai_dis(2);
  panel_dis(button(slot::but::reset_panel), 0);
}
