// The detail panel's three pages: attributes, star-up and awakening. The star-up page is filled
// here, as the switch shows it.

#include <algorithm>

#include "catalogue/globe.h"
#include "heroes/juese_kapian.h"
#include "heroes/shengxing_guize.h"
#include "shell/zhuye.h"
#include "heroes/xingxing.h"

namespace {

// A page button is selectable while its first text has the active look's orange.
bool kexuan(lv::Control* b) {
  // Green must lie within 0.01 of 73/255, about 0.286, so small rounding differences in the colour
  // still match.
  const lv::Control* t = b ? b->text_child(0) : nullptr;
  return t && t->color.r > 0.99f && std::abs(t->color.g - 73 / 255.0f) < 0.01f && t->color.b < 0.01f;
}

// The star-up page for star index x: where it stands, what the next star asks, and the slots.
void tian_shengxing_ye(zhuye& z, const juese* h, int32_t x) {
  using namespace slot;
  const auto xing = [&](int32_t k) { return xingxing_color[std::clamp(k, 0, 15)]; };
  zhuye::set_text(z.text(txt::star_up_current), 0, xing(x));
  // All three pick lists are emptied on each fill, in step with the "0/" counts written below.
  z.shengxing1.clear();
  z.shengxing2.clear();
  z.shengxing3.clear();
  // At the top star there is no next step, so the slots are hidden and the description is blank.
  const bool ding = x >= shengxing::kDingxing;
  zhuye::set_text(z.text(txt::star_up_next), 0, ding ? "已达最高星级" : xing(x + 1));
  const auto& ms = globe::shengxing_miaoshu;
  zhuye::set_text(z.text(txt::star_up_description), 0,
                  !ding && x >= 0 && x < static_cast<int32_t>(ms.size()) ? ms[x] : "");
  const int32_t zhiye = h ? juese_zhiye(h->jid) : 0;
  for (int s = 0; s < 3; ++s) {
    lv::Control* b = z.button(but::star_need(s));
    z.panel_dis(b, ding ? 0 : 1);
    if (ding) continue;
    // Slot s shows none chosen out of the number required for star index x.
    zhuye::set_text(b, 1, "0/" + std::to_string(shengxing::xuyao(x, s)));
    zhuye::set_text(b, 0, xing(shengxing::yaoqiu_xing(x, s)));
    // For a hero of class 2 the first two slots show "zy2" and the third shows "all".
    zhuye::set_picture(b, 2, s < 2 ? "zy" + std::to_string(zhiye) : "all");
    if (s > 0) zhuye::set_picture(b, 1, "ui/kongwei");
  }
  if (h) zhuye::set_picture(z.button(but::star_need_same_hero), 1, "juese/" + std::to_string(h->jid));
}

}  // namespace

// Switches page only if the target button has the selectable look. The switch then greys that
// button, so a repeated press returns early without refilling the page or clearing picks.
void zhuye::juese_tuibian(int32_t sbz) {
  using namespace slot;
  lv::Control* ye0 = button(but::detail_page_attributes);
  lv::Control* ye1 = button(but::detail_page_star_up);
  lv::Control* ye2 = button(but::detail_page_awakening);
  const juese* h = xuanzhong_juese();
  // With no hero selected x is 0, which keeps the awakening button grey.
  const int32_t x = h ? h->xingxing : 0;
  // Moves page images and button markers together, so exactly one page is marked as shown.
  const auto yeshu = [&](int32_t show) {
    panel_image_dis(image(img::detail_page_attributes), show == 0);
    panel_image_dis(image(img::detail_page_star_up), show == 1);
    panel_image_dis(image(img::detail_page_awakening), show == 2);
    xuanbiao_dis(ye0, show == 0);
    xuanbiao_dis(ye1, show == 1);
    xuanbiao_dis(ye2, show == 2);
  };
  switch (sbz) {
    case 0:
      if (!kexuan(ye0)) return;
      heibai(ye0, 0);
      heibai(ye1, 1);
      // Awakening needs a star index above 4: at 4 the button is grey, at 5 it can be pressed.
      heibai(ye2, x > 4 ? 1 : 0);
      yeshu(0);
      juese_xq_dis();
      return;
    case 1:
      if (!kexuan(ye1)) return;
      heibai(ye0, 1);
      heibai(ye1, 0);
      heibai(ye2, x > 4 ? 1 : 0);
      yeshu(1);
      tian_shengxing_ye(*this, h, x);
      return;
    case 2:
      // The star index is not tested again here; entry depends on the look that the other two
      // cases give this button.
      if (!kexuan(ye2)) return;
      heibai(ye0, 1);
      heibai(ye1, 1);
      heibai(ye2, 0);
      juexing_shuaxin();
      yeshu(2);
      return;
    default:
      return;
  }
}
