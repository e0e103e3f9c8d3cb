#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

void zhuye::chongkai() {
  JsonSaveLoadModule::chongkai();
  // The fresh world clock starts again at 10: nothing counted on the old one may outlive it.
  saodang_time = 0;
  ++saodang_lun;
  chushihua_yanse();
  reload_chishu();
  candai_dis(2);
  panel_dis(button(109), 0);
}
