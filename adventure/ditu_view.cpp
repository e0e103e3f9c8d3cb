// The map screen: the current map's nodes along a trail, its countdown, the way to its neighbours,
// and what a tap (or a sweep) on a node does.

#include <array>

#include "adventure/ditu_mingzi.h"
#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

namespace {

// Node places on the map, a winding trail from the bottom up so that the labels never overlap;
// a map holds at most twelve nodes, later ones (only a hand-edited save has them) wrap around.
constexpr std::array<lv::Vec3, 12> kLujing{{
    {-300, -560, 0}, {0, -600, 0}, {300, -520, 0}, {120, -330, 0},
    {-200, -260, 0}, {-330, -40, 0}, {-40, -80, 0}, {280, -10, 0},
    {180, 210, 0}, {-140, 220, 0}, {-320, 430, 0}, {20, 470, 0},
}};

}  // namespace

void zhuye::ditu_dis() {
  for (lv::Control* b : list_button_ditu) panel_dis(b, 0);
  ditu_weihu();
  ditu* d = dangqian_ditu();
  if (!d) return;
  const int32_t T = tima_data.time;
  const std::string name = ditu_name(d->id);
  const int32_t dd = d->shuaxin_time - T;
  if (auto* t = text(13))
    t->text = d->shuaxin_time != -1 && dd > 0 ? name + " [刷新倒计时:" + std::to_string(dd) + "]" : name;

  // The battle node sits last in a fill; it ends the trail and is drawn larger with its ring.
  for (size_t i = 0; i < d->ditu_xj.size() && i < list_button_ditu.size(); ++i) {
    const ::ditu_xj& x = d->ditu_xj[i];
    lv::Control* b = list_button_ditu[i];
    set_picture(b, 2, x.pic);
    set_text(b, 0, x.name);
    set_text(b, 1, std::to_string(x.geshu));
    const bool bat = x.battle == 1;
    panel_image_dis(b->image_child(1), bat ? 1 : 0);
    b->pos = kLujing[i % kLujing.size()];
    if (i >= kLujing.size()) b->pos.x += 60;
    b->scale = bat ? lv::Vec3{1.25f, 1.25f, 1} : lv::Vec3{1, 1, 1};
    panel_dis(b, 1);
  }

  set_text(button(23), 0, name);
  const bool known = d->id >= 0 && d->id < static_cast<int32_t>(globe::ditu_gouzao_sz.size());
  for (int k = 0; k < 4; ++k) {
    const int32_t t = known ? globe::ditu_gouzao_sz[d->id].id_sz[k] : -1;
    lv::Control* b = button(24 + k);
    if (t == -1) {
      panel_dis(b, 0);
    } else {
      panel_dis(b, 1);
      set_text(b, 0, ditu_name(t));
    }
  }
}

void zhuye::ditu_click(int32_t sz, int32_t dian) {
  ditu_xq_int = sz;
  ditu* d = dangqian_ditu();
  if (!d || sz < 0 || sz >= static_cast<int32_t>(d->ditu_xj.size())) return;
  const bool saodang = dian == 1;
  ::ditu_xj& x = d->ditu_xj[sz];

  if (x.battle == 0 && x.geshu > 0) {
    ditu_xj_jian(x);
    const int64_t n = saodang ? int64_t{x.shuliang} * (x.geshu + 1) : x.shuliang;
    add_wupin(x.wid, n);
    if (saodang) {
      x.battle = -1;
    } else {
      JsonSaveLoadModule::SaveData(wp_data, "wupin.json");
      text_dis_f("获得:" + x.name);
      add_xinxi_dis("获得:" + x.name);
    }
  }
  if (x.battle == 1 && x.geshu > 0) {
    if (saodang) {
      x.battle = -1;
    } else {
      globe::bat_style = "ditu";
      shangzhen_dis();
    }
  }
  if (x.battle == 2 && x.geshu > 0) {
    zhuangbei_data.zb_sz.push_back({.style = 0, .pinzhi = 0, .shiyong = -1, .jinneng = {0}});
    ditu_xj_jian(x);
    if (saodang) {
      x.battle = -1;
      return;
    }
    JsonSaveLoadModule::SaveData(zhuangbei_data, "zhuangbei.json");
    JsonSaveLoadModule::SaveData(data, "save.json");
    ditu_dis();
    return;
  }
  if (!saodang) {
    JsonSaveLoadModule::SaveData(data, "save.json");
    ditu_dis();
  }
}
