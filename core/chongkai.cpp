#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

void zhuye::chongkai() {
  // A reset is the one loss a player most often regrets: without its backup it does not run.
  if (!beifen_baocun()) {
    text_dis_f("无法保存重置前的备份,没有重置。请检查存储空间后重试");
    return;
  }
  JsonSaveLoadModule::Dongzuo action;  // the seven files go and come back as one commit
  JsonSaveLoadModule::chongkai();
  reload_youxi();
}

void zhuye::reload_youxi() {
  // The world clock starts again from the files: nothing counted on the old one may outlive it.
  saodang_time = 0;
  ++saodang_zt.saodang_lun;
  chushihua_yanse();
  reload_chishu();
  candai_dis(2);
  panel_dis(button(slot::but::reset_panel), 0);
}
