#include "engine/scroll_view.h"
#include "shell/zhuye.h"

namespace {

void show(lv::Control* c, int on) {
  if (!c) return;
  c->group = on ? lv::VisGroup{.alpha = 1, .interactable = true, .blocks = true}
                : lv::VisGroup{.alpha = 0, .interactable = false, .blocks = false};
}

// The two button looks: active (orange text) and grey.
struct Look {
  const char* picture;
  lv::Color text;
};
const Look kActive{"anniu2", {.r = 1, .g = 73 / 255.0f, .b = 0, .a = 1}};
const Look kGrey{"anniu2h", {.r = 200 / 255.0f, .g = 200 / 255.0f, .b = 200 / 255.0f, .a = 1}};

}  // namespace

lv::Control* zhuye::slot_at(const std::vector<lv::Control*>& v, int n) {
  return n >= 0 && n < static_cast<int>(v.size()) ? v[n] : nullptr;
}

void zhuye::set_text(lv::Control* c, int k, const std::string& s) {
  if (!c) return;
  if (auto* t = c->text_child(k)) t->text = s;
}

void zhuye::set_picture(lv::Control* c, int k, const std::string& pic) {
  if (!c) return;
  if (auto* im = c->image_child(k)) im->picture = pic;
}

void zhuye::panel_dis(lv::Control* b, int on) {
  show(b, on);
  mianban_cengci(b);  // a panel opened or closed: only the topmost keeps its ribbon
}
void zhuye::panel_image_dis(lv::Control* im, int on) {
  show(im, on);
  ye_qiehuan(im);  // a panel's page changed: notices still up move clear of the new one
}
void zhuye::panel_text_dis(lv::Control* t, int on) { show(t, on); }
void zhuye::panel_input_dis(lv::Control* in, int on) { show(in, on); }

void zhuye::ren_dis(lv::Control* b, int on) {
  if (b) panel_image_dis(b->last_image(), on);
}

void zhuye::heibai(lv::Control* b, int look) {
  if (!b) return;
  const Look& l = look ? kActive : kGrey;
  if (auto* im = b->image_child(0)) im->picture = l.picture;
  if (auto* t = b->text_child(0)) t->color = l.text;
  // The grey look also marks the page being shown; a selector that has a mark lights it then,
  // so the current page reads as chosen rather than as switched off.
  xuanbiao_dis(b, look == 0);
}

void zhuye::xuanbiao_dis(lv::Control* b, bool on) {
  if (lv::Control* mark = b ? b->find("xuanbiao") : nullptr) show(mark, on ? 1 : 0);
}

void zhuye::liebiao_gundong(lv::Control* box, bool top) {
  if (lv::Control* view = box ? lv::scroll_view_of(box) : nullptr) lv::scroll_to(*view, top ? 0 : box->pos.y);
}
