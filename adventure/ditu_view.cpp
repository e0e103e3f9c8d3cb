// The map screen: the current map's nodes along a trail, its countdown, the way to its neighbours,
// and what a tap (or a sweep) on a node does.

#include <algorithm>
#include <array>

#include "adventure/ditu_mingzi.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "core/record_rules.h"
#include "shell/zhuye.h"

namespace {

// The trail across the map: twelve node places, three rows of four walked in a serpentine from
// the bottom left up to the top right (the dots between them are in the map scene). A map's nodes
// take the last places, so its battle node always ends the trail, and collecting from the start
// never moves the others.
constexpr std::array<lv::Vec3, 12> kLujing{{
    {-390, -100, 0}, {-130, -80, 0}, {130, -100, 0}, {390, -80, 0},
    {390, 170, 0}, {130, 190, 0}, {-130, 170, 0}, {-390, 190, 0},
    {-390, 440, 0}, {-130, 460, 0}, {130, 440, 0}, {390, 460, 0},
}};

// Region backdrop by map index: plains city, forest, swamp, dragon valley, tombs, sky city.
std::string beijing(int32_t id) {
  const int r = id <= 1 ? 0 : id <= 3 ? 1 : id <= 5 ? 2 : id <= 14 ? 3 : id <= 21 ? 4 : 5;
  return "ditu/" + std::to_string(r);
}

constexpr lv::Color kPan{1, 1, 1, 1};
constexpr lv::Color kPanZhandou{1, 0.55f, 0.45f, 1};  // the battle node's disc glows red
constexpr lv::Color kZi{0.957f, 0.933f, 0.863f, 1};
constexpr lv::Color kZiZhandou{1, 0.788f, 0.29f, 1};

}  // namespace

void zhuye::ditu_dis() {
  for (lv::Control* b : list_button_ditu) panel_dis(b, 0);
  // A spent node leaves its place empty rather than the others closing up, so a quick second tap
  // never lands on another node; the map takes fresh places when it refills or changes.
  if (ditu* d0 = dangqian_ditu(); d0 && ditu_zt.ditu_weizhi_ditu == data.ditu_in && ditu_zt.ditu_weizhi.size() == d0->ditu_xj.size()) {
    for (size_t i = d0->ditu_xj.size(); i-- > 0;)
      if (d0->ditu_xj[i].battle == -1) ditu_zt.ditu_weizhi.erase(ditu_zt.ditu_weizhi.begin() + static_cast<long>(i));
  } else {
    ditu_zt.ditu_weizhi.clear();
  }
  ditu_weihu();  // the map's upkeep is a rule of its own, run first; what follows only draws
  ditu* d = dangqian_ditu();
  if (!d) return;
  const int32_t T = tima_data.time;
  const std::string name = ditu_name(d->id);
  const int64_t dd = int64_t{d->shuaxin_time} - T;
  if (auto* t = text(slot::txt::map_status))
    t->text = d->shuaxin_time != -1 && dd > 0 ? name + " [刷新倒计时:" + std::to_string(dd) + "]" : name;

  const size_t n = std::min(d->ditu_xj.size(), list_button_ditu.size());
  if (ditu_zt.ditu_weizhi_ditu != data.ditu_in || ditu_zt.ditu_weizhi.size() != d->ditu_xj.size()) {
    ditu_zt.ditu_weizhi_ditu = data.ditu_in;
    ditu_zt.ditu_weizhi.clear();
    const size_t first = n < kLujing.size() ? kLujing.size() - n : 0;
    for (size_t i = 0; i < d->ditu_xj.size(); ++i) ditu_zt.ditu_weizhi.push_back(static_cast<int32_t>(first + i));
  }
  for (size_t i = 0; i < n; ++i) {
    const ::ditu_xj& x = d->ditu_xj[i];
    lv::Control* b = list_button_ditu[i];
    set_picture(b, 2, x.pic);
    set_text(b, 0, x.name);
    set_text(b, 1, std::to_string(x.geshu));
    const bool bat = x.battle == 1;
    if (lv::Control* pan = b->image_child(1)) pan->color = bat ? kPanZhandou : kPan;
    if (lv::Control* zi = b->text_child(0)) zi->color = bat ? kZiZhandou : kZi;
    // Beyond twelve nodes (only a hand-edited save has them) the trail is walked again, offset.
    const size_t k = static_cast<size_t>(ditu_zt.ditu_weizhi[i]);
    b->pos = kLujing[k % kLujing.size()];
    b->pos.x += static_cast<float>(k / kLujing.size()) * 60;
    b->scale = bat ? lv::Vec3{1.25f, 1.25f, 1} : lv::Vec3{1, 1, 1};
    panel_dis(b, 1);
  }
  if (lv::Control* bj = host.scene().find("ditu_ye/ditu_beijing")) bj->picture = beijing(d->id);

  set_text(button(slot::but::map_name), 0, name);
  const bool known = d->id >= 0 && d->id < static_cast<int32_t>(globe::ditu_gouzao_sz.size());
  for (int k = 0; k < 4; ++k) {
    const int32_t t = known ? globe::ditu_gouzao_sz[d->id].id_sz[k] : -1;
    lv::Control* b = button(slot::but::direction(k));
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
      JsonSaveLoadModule::SaveData(wp_data);
      text_dis_f("获得:" + x.name);
      add_xinxi_dis("获得:" + x.name);
    }
  }
  if (x.battle == 1 && x.geshu > 0) {
    if (saodang) {
      x.battle = -1;
    } else {
      dangqian_zhandou().bat_style = "ditu";
      shangzhen_dis();
    }
  }
  if (x.battle == 2 && x.geshu > 0) {
    // A full bag still takes the node, so the map empties and refills as every map does; the
    // emblem is paid as one batch of reforge stones instead.
    const bool man = zhuangbei_data.zb_sz.size() >= kWenyaoShangxian;
    const std::string huode = man ? "文耀已满,改为获得:" + globe::wupin_gouzao_sz[wupin_id::reforge_stone].name + " " +
                                        std::to_string(globe::wupin_gouzao_sz[wupin_id::reforge_stone].shuliang)
                                  : "获得:" + x.name;
    if (man) {
      add_wupin(wupin_id::reforge_stone, globe::wupin_gouzao_sz[wupin_id::reforge_stone].shuliang);
    } else {
      add_ditu_wenyao();
    }
    ditu_xj_jian(x);
    if (saodang) {
      x.battle = -1;
      if (man) add_xinxi_dis(huode);
      return;
    }
    if (man) {
      JsonSaveLoadModule::SaveData(wp_data);
    } else {
      JsonSaveLoadModule::SaveData(zhuangbei_data);
    }
    text_dis_f(huode);
    add_xinxi_dis(huode);
    JsonSaveLoadModule::SaveData(data);
    ditu_dis();
    return;
  }
  if (!saodang) {
    JsonSaveLoadModule::SaveData(data);
    ditu_dis();
  }
}
