#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

void zhuye::chongkai() {
  JsonSaveLoadModule::chongkai();
  chushihua_yanse();
  reload_chishu();
  candai_dis(2);
  panel_dis(button(109), 0);
}
