// The farm: plots that yield gold or experience, built with a building stone and levelled with
// what they yield. The harvest itself runs on the controller's tick.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "core/record_rules.h"
#include "engine/format.h"
#include "engine/log.h"
#include "shell/zhuye.h"

namespace {

// Past this level an upgrade would cost more than a 32-bit spend can take.
constexpr int32_t kDingji = 1465;

// What a plot of each style yields and spends, and what the player is told when it is short.
struct Ziyuan {
  int32_t wid;
  const char* ming;  // the plot kind's name
  const char* pic;
  const char* buzu;
};
constexpr Ziyuan kZiyuan[] = {
    {.wid = wupin_id::gold, .ming = "金币", .pic = "wid4", .buzu = "金币不够啊"},  // style 0: gold
    {.wid = wupin_id::experience, .ming = "经验", .pic = "wid0", .buzu = "经验不够啊"},  // style 1: experience
};

const Ziyuan& ziyuan(const nongtian& t) { return kZiyuan[t.style == 1 ? 1 : 0]; }

int64_t shouyi(const nongtian& t) { return static_cast<int64_t>(t.level) * globe::nongtian_gain_int; }
int64_t xiaohao(const nongtian& t) { return static_cast<int64_t>(t.level) * t.level * globe::nongtian_gain_int; }

}  // namespace

int32_t zhuye::nongtian_max() const {
  const int64_t m = static_cast<int64_t>(globe::nt_max) + std::max(shangdian_data.nt_add, 0);
  return static_cast<int32_t>(std::min<int64_t>(m, kDingji));
}

void zhuye::nongtian_wenzi(lv::Control* b, const nongtian& t) {
  const std::string kind = ziyuan(t).ming;
  set_picture(b, 1, ziyuan(t).pic);
  set_text(b, 0, kind + "农田");
  set_text(b, 1, "Lv " + std::to_string(t.level));
  set_text(b, 2, "收益:" + lv::format_float(static_cast<float>(shouyi(t))) + "/10s");
  // A plot at the cap offers no upgrade: its cost line says so and its button is grey and off.
  const bool man = t.level >= nongtian_max();
  set_text(b, 3, man ? std::string("已满级") : "升级:" + lv::format_float(static_cast<float>(xiaohao(t))) + kind);
  if (lv::Control* up = b ? b->button_child(1) : nullptr) {
    heibai(up, man ? 0 : 1);
    up->group.interactable = !man;
  }
}

void zhuye::tian_dis() {
  liebiao_tian(slot::box::farm_plots, nongtian_sz.nongtian_sz.size());
  nongtian_zongji();
  liebiao_gundong(container(slot::box::farm_plots), false);
}

void zhuye::nongtian_tian(lv::Control& row, size_t i) {
  const auto& plots = nongtian_sz.nongtian_sz;
  if (i < plots.size()) nongtian_wenzi(&row, plots[i]);
  panel_text_dis(row.text_child(5), 0);  // a harvest's figure belongs to the row it rose on
}

void zhuye::nongtian_zongji() {
  int64_t g = 0, e = 0;
  for (const nongtian& t : nongtian_sz.nongtian_sz) (t.style == 0 ? g : e) += shouyi(t);
  set_text(text(slot::txt::farm_totals), 0,
           "金币效率:" + globe::int_str(g) + "/10s\n经验效率:" + globe::int_str(e) + "/10s");
}

void zhuye::chuangjian_nt(int32_t sz) {
  nongtian_zt.chuangjian_int = sz;
  const std::string k = sz == 0 ? "金币" : "经验";
  lv::Control* d = button(slot::but::farm_create_dialog);
  set_text(d, 0, "创建" + k + "农田");
  set_text(d, 1, "创建1个" + k + "农田,需要一个建造石.");
  panel_dis(d, 1);
}

void zhuye::chuangjian_send() {
  if (wupin_count(wupin_id::building_stone) <= 0) {
    text_dis_f("建造石不够啊");
    return;
  }
  if (nongtian_sz.nongtian_sz.size() >= kNongtianShangxian) {
    text_dis_f("农田已经开垦满了");
    return;
  }
  wupin_jian(wupin_id::building_stone, 1);
  nongtian_sz.nongtian_sz.push_back({.level = 1, .style = nongtian_zt.chuangjian_int == 1 ? 1 : 0});
  panel_dis(button(slot::but::farm_create_dialog), 0);
  tian_dis();
  JsonSaveLoadModule::SaveData(wp_data);
  JsonSaveLoadModule::SaveData(nongtian_sz);
}

void zhuye::nongtian_shengji(int32_t sz) {
  auto& plots = nongtian_sz.nongtian_sz;
  if (sz < 0 || sz >= static_cast<int32_t>(plots.size())) return;
  nongtian& t = plots[sz];
  if (t.level >= nongtian_max()) {
    text_dis_f("当前最高等级了.");
    return;
  }
  const Ziyuan& r = ziyuan(t);
  const int64_t cost = xiaohao(t);
  if (wupin_count(r.wid) < cost) {
    text_dis_f(r.buzu);
    return;
  }
  wupin_jian(r.wid, static_cast<int32_t>(cost));
  ++t.level;
  panel_dis(button(slot::but::farm_create_dialog), 0);
  if (lv::Control* row = liebiao_kapian(slot::box::farm_plots, static_cast<size_t>(sz))) nongtian_wenzi(row, t);
  nongtian_zongji();  // the totals follow the plot at once
  JsonSaveLoadModule::SaveData(wp_data);
  JsonSaveLoadModule::SaveData(nongtian_sz);
}

int32_t zhuye::sheng1ji(int32_t sz) {
  nongtian& t = nongtian_sz.nongtian_sz[sz];
  const int32_t wid = ziyuan(t).wid;
  const int64_t cost = xiaohao(t);
  if (t.level >= nongtian_max() || wupin_count(wid) < cost) return 0;
  wupin_jian(wid, static_cast<int32_t>(cost));
  ++t.level;
  return 1;
}

void zhuye::zhineng_shengji() {
  auto& plots = nongtian_sz.nongtian_sz;
  if (plots.empty()) {
    text_dis_f("你还没有农田!");
    return;
  }
  // The top plot is the highest, the later one on ties; the others are raised toward where it
  // stood when the command began, then it alone keeps rising.
  int32_t top = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(plots.size()); ++i)
    if (plots[i].level >= plots[top].level) top = i;
  const int32_t m = plots[top].level;
  for (;;) {
    int32_t n = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(plots.size()); ++i)
      if (plots[i].level < m) n += sheng1ji(i);
    if (n == 0 && sheng1ji(top) == 0) break;
  }
  tian_dis();
  JsonSaveLoadModule::SaveData(wp_data);
  JsonSaveLoadModule::SaveData(nongtian_sz);
  text_dis_f("智能升级农田完毕");
}

void zhuye::nongtian_click(int32_t) {}

void zhuye::nongtian_jiancha() {
  // Plot levels from a damaged save: below 1 a plot would yield nothing or take away, above the
  // cap it could never be upgraded and would pay more than any plot can reach.
  // One log line for them all, however many there are: a hostile file may hold thousands.
  size_t changed = 0;
  std::string first;
  const int32_t cap = nongtian_max();
  auto& plots = nongtian_sz.nongtian_sz;
  for (size_t i = 0; i < plots.size(); ++i) {
    const int32_t fixed = std::clamp(plots[i].level, 1, cap);
    if (fixed == plots[i].level) continue;
    if (!changed++)
      first = "nongtian_sz[" + std::to_string(i) + "].level was " + std::to_string(plots[i].level) + ", set to " +
              std::to_string(fixed);
    plots[i].level = fixed;
  }
  if (!changed) return;
  lv::log::warn("repaired nongtian.json: " + first +
                (changed > 1 ? " (and " + std::to_string(changed - 1) + " more like it)" : ""));
  JsonSaveLoadModule::SaveData(nongtian_sz);
}
