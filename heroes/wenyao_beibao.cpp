// The bag in emblem mode: one card per emblem, in the order they were found.

#include <algorithm>

#include "catalogue/globe.h"
#include "shell/zhuye.h"

void zhuye::zhuangbei_dis() {
  const bool from_items = beibao_int != 1;
  beibao_int = 1;
  for (lv::Control* b : list_button_wupin) {
    panel_dis(b, 0);
    ren_dis(b, 0);
  }
  const auto& emblems = zhuangbei_data.zb_sz;
  for (size_t a = 0; a < emblems.size(); ++a) {
    lv::Control* b = wupin_anniu(a);
    if (!b) break;
    const int32_t p = std::clamp<int32_t>(emblems[a].pinzhi, 0, static_cast<int32_t>(globe::wenyao_name.size()) - 1);
    set_picture(b, 2, "wenyao" + std::to_string(p));
    set_text(b, 0, globe::wenyao_name[p] + "铭文");
    panel_dis(b, 1);
    set_text(b, 1, emblems[a].shiyong != -1 ? "穿" : "");
  }
  lv::Control* kong = text(slot::txt::bag_empty);
  set_text(kong, 0, "还没有文耀,去地图上的文耀点收集吧。");
  panel_text_dis(kong, emblems.empty() ? 1 : 0);
  liebiao_gundong(container(slot::box::bag_entries), from_items);
}
