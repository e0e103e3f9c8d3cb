// The starter choice on a fresh install.

#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

void zhuye::xuanze_juese(int32_t sz) {
  if (sz < 0 || sz > 2) return;  // the three starters
  ::juese_data j;
  j.max_id = 0;
  j.max_level = 1;
  j.juese_sz.push_back({.level = 2, .xingxing = 3, .jid = sz, .id = j.max_id, .juexing = 0});
  j.max_id += 1;
  // She stands in the lineup's first place, so the first fight can start at once.
  j.shangzheng[0] = j.juese_sz[0].id;
  juese_data = std::move(j);
  JsonSaveLoadModule::SaveData(*juese_data);
  panel_dis(button(slot::but::starter_panel), 0);
}
