// The bag in emblem mode: one card per emblem, in the order they were found.

#include <algorithm>

#include "catalogue/globe.h"
#include "shell/zhuye.h"

void zhuye::zhuangbei_dis() {
  // This must be read before the next line overwrites the mode. It is true only on a switch into
  // emblem mode, so redraws within that mode pass false to the scroll call.
  const bool from_items = beibao_int != 1;
  beibao_int = 1;
  const auto& emblems = zhuangbei_data.zb_sz;
  liebiao_tian(slot::box::bag_entries, emblems.size());
  lv::Control* kong = text(slot::txt::bag_empty);
  set_text(kong, 0, "还没有文耀,去地图上的文耀点收集吧。");
  panel_text_dis(kong, emblems.empty() ? 1 : 0);
  liebiao_gundong(container(slot::box::bag_entries), from_items);
}

void zhuye::zhuangbei_tian(lv::Control& card, size_t i) {
  const auto& emblems = zhuangbei_data.zb_sz;
  if (i >= emblems.size()) return;
  // The clamped quality serves both picture and name, so the two agree.
  const int32_t p = std::clamp<int32_t>(emblems[i].pinzhi, 0, static_cast<int32_t>(globe::wenyao_name.size()) - 1);
  set_picture(&card, 2, "wenyao" + std::to_string(p));
  set_text(&card, 0, globe::wenyao_name[p] + "铭文");
  // A shiyong of -1 means the emblem is loose; other values mark it as worn.
  set_text(&card, 1, emblems[i].shiyong != -1 ? "穿" : "");
  ren_dis(&card, 0);
}
