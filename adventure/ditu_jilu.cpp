// Map records: node generation, the refill cycle, moving between maps, the cleared-map count.

#include <algorithm>
#include <climits>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "core/record_rules.h"
#include "shell/zhuye.h"

namespace {

// Item and emblem nodes per fill; a map never holds more than this plus its battle node.
int32_t jiedian_shu(int32_t level) { return std::min(std::max(level, 0) / 3 + 5, 11); }

// Wait before an emptied map refills, by how often it was refilled before: 0, 10, 30, ... 300.
int32_t dengdai(int32_t k) {
  if (k >= 8) return 300;  // and no overflow for a count a damaged save made huge
  k = std::max(k, 0);
  return std::min(k * (5 * k + 5), 300);
}

int32_t tian_wp(lv::Random& rng) {
  const auto& sz = globe::tian_wp_sz;
  return sz.empty() ? 0 : sz[rng.range(0, static_cast<int>(sz.size()))];
}

const wupin_gouzao* wupin_of(int32_t wid) {
  const auto& sz = globe::wupin_gouzao_sz;
  return wid >= 0 && wid < static_cast<int32_t>(sz.size()) ? &sz[wid] : nullptr;
}

}  // namespace

ditu* zhuye::dangqian_ditu() {
  if (data.ditu_sz.empty()) return nullptr;
  if (data.ditu_in < 0 || data.ditu_in >= static_cast<int32_t>(data.ditu_sz.size())) data.ditu_in = 0;
  return &data.ditu_sz[data.ditu_in];
}

void zhuye::add_ditu_wp(ditu& d, int32_t wid, int32_t shuliang, int32_t geshu, const std::string& name) {
  const wupin_gouzao* w = wupin_of(wid);
  d.ditu_xj.push_back({.battle = 0,
                       .wid = wid,
                       .shuliang = shuliang,
                       .name = name + " " + std::to_string(shuliang),
                       .geshu = geshu,
                       .pic = w ? w->pic : std::string{},
                       .bat_sz = {}});
}

void zhuye::add_ditu_zb(ditu& d, int32_t, const std::string& name) {
  d.ditu_xj.push_back({.battle = 2, .name = name, .geshu = 1, .pic = "wenyao0", .bat_sz = {}});
}

void zhuye::add_ditu_bat(ditu& d, int32_t, const std::string& name, const std::vector<int32_t>& bat_sz) {
  d.ditu_xj.push_back({.battle = 1, .name = name, .geshu = 1, .pic = "bat", .bat_sz = bat_sz});
}

ditu zhuye::xin_ditu(int32_t i) {
  ditu d{.level = ditu_dengji(i), .id = i, .shuaxin_cs = 0, .shuaxin_time = -1, .ditu_xj = {}};
  lv::Random& rng = host.rng();
  for (int32_t k = 0, n = jiedian_shu(d.level); k < n; ++k) {
    const int32_t w = tian_wp(rng);
    const int32_t c = rng.range(1, 5);
    const wupin_gouzao* wp = wupin_of(w);
    add_ditu_wp(d, w, wp ? wp->shuliang : 0, c, wp ? wp->name : std::string{});
  }
  add_ditu_bat(d, 1, "进入战斗", {1, 2});
  return d;
}

void zhuye::chongzai_ditu() {
  ditu* d = dangqian_ditu();
  if (!d) return;
  if (d->shuaxin_cs < INT32_MAX) d->shuaxin_cs += 1;  // a damaged save's huge count must not wrap
  lv::Random& rng = host.rng();
  for (int32_t k = 0, n = jiedian_shu(d->level); k < n; ++k) {
    const int32_t w = tian_wp(rng);
    if (rng.range(0, 4) != 0) {
      const int32_t c = rng.range(1, 5);
      const wupin_gouzao* wp = wupin_of(w);
      add_ditu_wp(*d, w, wp ? wp->shuliang : 0, c, wp ? wp->name : std::string{});
    } else {
      add_ditu_zb(*d, 1, "清风文耀");
    }
  }
  add_ditu_bat(*d, 1, "进入战斗", {1, 2});
  JsonSaveLoadModule::SaveData(data);
}

void zhuye::ditu_weihu() {
  ditu* d = dangqian_ditu();
  if (!d) return;
  const int32_t T = tima_data.time;
  std::erase_if(d->ditu_xj, [](const ::ditu_xj& x) { return x.battle == -1; });
  // Any negative time means no countdown runs, so a damaged one cannot leave an empty map stuck;
  // a clock near its end refills at the last second rather than wrapping into the past.
  if (d->ditu_xj.empty() && d->shuaxin_time < 0)
    d->shuaxin_time = static_cast<int32_t>(std::min<int64_t>(int64_t{T} + dengdai(d->shuaxin_cs), INT32_MAX));
  if (T >= d->shuaxin_time && d->shuaxin_time >= 0) {
    d->shuaxin_time = -1;
    chongzai_ditu();
  }
}

void zhuye::ditu_xj_jian(::ditu_xj& x) {
  x.geshu -= 1;
  if (x.geshu == 0) x.battle = -1;
}

void zhuye::qiehuan_ditu(int32_t sz) {
  if (tima_data.time - saodang_time < 4) {
    text_dis_f("扫荡中,请稍等一会儿");
    return;
  }
  ditu* d = dangqian_ditu();
  if (!d || sz < 0 || sz > 3 || d->id < 0 || d->id >= static_cast<int32_t>(globe::ditu_gouzao_sz.size())) return;
  const int32_t t = globe::ditu_gouzao_sz[d->id].id_sz[sz];
  if (t < 0 || t >= static_cast<int32_t>(data.ditu_sz.size())) return;
  if (d->shuaxin_cs != 0 || data.ditu_in >= t) {
    data.ditu_in = t;
    ditu_dis();
  } else {
    text_dis_f("要通关当前地图(即清空),才能进入下一个地图");
    add_xinxi_dis("要通关当前地图(即清空),才能进入下一个地图");
  }
}

int32_t zhuye::re_max_ditu() {
  for (size_t i = 0; i < data.ditu_sz.size(); ++i)
    if (data.ditu_sz[i].shuaxin_cs <= 0) return static_cast<int32_t>(i);
  return 0;
}
