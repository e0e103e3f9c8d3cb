// The bottom tab bar: heroes, bag, map, summon, town.

#include "shell/zhuye.h"

// Gives entry sb state 0, the grey look of the current choice, and the others 1. An sb outside the
// list, such as -1, leaves them all at 1.
void zhuye::heibai_sz(const std::vector<lv::Control*>& but_sz, int32_t sb) {
  for (size_t i = 0; i < but_sz.size(); ++i) heibai(but_sz[i], static_cast<int32_t>(i) == sb ? 0 : 1);
}

void zhuye::candai_dis(int32_t sz) {
  // Choosing the tab already open does nothing, so its page is not refilled.
  if (sz == candan_int || sz < 0 || sz > 4) return;
  for (lv::Control* p : list_button_candan) panel_dis(p, 0);
  // The hero detail and its popups belong to the hero tab: another tab leaves them closed.
  for (slot::Button b : {slot::but::hero_detail_panel, slot::but::star_chooser_panel, slot::but::skill_popup})
    panel_dis(button(b), 0);
  // Tab 2 leaves all the listed panels hidden; the size check covers a list shorter than five.
  if (sz != 2 && sz < static_cast<int32_t>(list_button_candan.size())) panel_dis(list_button_candan[sz], 1);
  for (int t = 0; t < 5; ++t)
    if (lv::Control* b = button(slot::but::tab(t))) panel_image_dis(b->image_child(1), t == sz ? 1 : 0);
  candan_int = sz;
  switch (sz) {
    case 0:
      juese_dis();
      heibai(button(slot::but::hero_tab_owned), 0);
      heibai(button(slot::but::hero_tab_gallery), 1);
      break;
    case 1:
      wupin_dis();
      heibai(button(slot::but::bag_mode_items), 0);
      heibai(button(slot::but::bag_mode_emblems), 1);
      break;
    case 3:
      for (lv::Control* c : list_button_zhoahuan) panel_dis(c, 0);
      zhaohuan_dis();
      break;
    case 4:
      // The sub-menu look and the page are reset together, so the town tab reopens on page 0.
      heibai_sz(list_button_nongtian_caidan, 0);
      chengzhen_dis(0);
      break;
    default:
      break;
  }
}
