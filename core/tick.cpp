#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "engine/log.h"
#include "engine/effect_behaviours.h"
#include "shell/zhuye.h"

namespace {

bool page_up(const lv::Control* page) { return page && page->group.alpha > 0; }

constexpr int kTicksPerCountedSecond = 50;
constexpr int kHarvestEvery = 10;  // counted seconds
// The clock is written at most this often (in counted seconds), and whenever the game flushes:
// a kill costs at most that much of it.
constexpr int kClockWriteEvery = 10;

// What a plot yields, by its style.
struct Yield {
  int32_t style;
  int32_t wid;
};
constexpr Yield kYields[] = {
    {.style = 0, .wid = wupin_id::gold},
    {.style = 1, .wid = wupin_id::experience},
};

}  // namespace

void zhuye::time_dis() {
  const int32_t t = tima_data.time;
  set_text(text(slot::txt::world_clock), 0, "世界时间:" + beifen::world_time_text(t));
  // The online-hours achievement moves with the clock: an open achievement page follows it.
  if (candan_int == 4 && page_up(image(slot::img::town_page_achievements))) chengjiu_dis();
  if (shangdian_data.sp_sz.empty()) return;  // the shop is not loaded yet
  const int64_t d = static_cast<int64_t>(shangdian_data.time) - tima_data.time;
  if (d > 0) {
    set_text(text(slot::txt::shop_countdown), 0, "刷新时间:" + std::to_string(d));
    return;
  }
  // The countdown at its end runs the shop's refresh, a rule of its own; then the view follows.
  shangdian_shuaxin();
  chushihua_red();
  shangpin_dis();
}

void zhuye::FixedUpdate() {
  JsonSaveLoadModule::Dongzuo action;  // a settlement, a harvest, an ad's reward: each whole
  ziyuan_dis();
  if (globe::jiesuan != -1) {
    const int32_t result = globe::jiesuan;
    globe::jiesuan = -1;
    jiesuan(result);
  }

  if (globe::time_js != -1 && ++shizhong_zt.int_50 >= kTicksPerCountedSecond) {
    shizhong_zt.int_50 = 0;
    if (tima_data.time < INT32_MAX) ++tima_data.time;
    time_dis();
    JsonSaveLoadModule::SaveLater(tima_data, kClockWriteEvery);
    ditu_daojishi();
    nongtian_bu();
    beifen_jishi();
  }

  if (int32_t loaded = 2; globe::ad_int.compare_exchange_strong(loaded, -1)) ShowRewardAd();
  if (globe::ad_int == 3) {
    add_xinxi_dis("gain");
    if (globe::ad_string == "shuijing") {
      globe::ad_int = -1;
      shangdian_data.shuijing = shangdian_data.shuijing > INT32_MAX - 50000 ? INT32_MAX : shangdian_data.shuijing + 50000;
      set_text(text(slot::txt::crystal_count), 0, globe::int_str(shangdian_data.shuijing));
      JsonSaveLoadModule::SaveData(shangdian_data);
    } else if (globe::ad_string == "saodang") {
      globe::ad_int = -1;
      shangdian_data.gg = 1;
      JsonSaveLoadModule::SaveData(shangdian_data);
    } else {
      // A reward nobody asked for: drop it rather than post "gain" on every tick.
      lv::log::warn("rewarded ad paid for an unknown reward \"" + globe::ad_string + "\"; nothing granted");
      globe::ad_int = -1;
    }
  }
}

void zhuye::ditu_daojishi() {
  if (data.ditu_in < 0 || data.ditu_in >= static_cast<int32_t>(data.ditu_sz.size())) return;
  ditu& m = data.ditu_sz[data.ditu_in];
  if (m.shuaxin_time < 0) return;
  const std::string name =
      m.id >= 0 && m.id < static_cast<int32_t>(globe::ditu_gouzao_sz.size()) ? globe::ditu_gouzao_sz[m.id].name : "";
  const int64_t d = static_cast<int64_t>(m.shuaxin_time) - tima_data.time;
  if (d >= 1) {
    set_text(text(slot::txt::map_status), 0, name + " [刷新倒计时:" + std::to_string(d) + "]");
    return;
  }
  set_text(text(slot::txt::map_status), 0, name);
  m.shuaxin_time = -1;
  chongzai_ditu();
  ditu_dis();
}

void zhuye::nongtian_bu() {
  const auto& plots = nongtian_sz.nongtian_sz;
  if (plots.empty()) return;
  ++shizhong_zt.nt_int_10;
  if (auto* bar = image(slot::img::farm_progress)) bar->scale = {static_cast<float>(shizhong_zt.nt_int_10) / kHarvestEvery, 1, 1};
  if (shizhong_zt.nt_int_10 >= kHarvestEvery) shouhuo();
  JsonSaveLoadModule::SaveData(wp_data);
}

void zhuye::shouhuo() {
  shizhong_zt.nt_int_10 = 0;
  int64_t gold = 0, exp = 0;
  const auto& plots = nongtian_sz.nongtian_sz;
  for (size_t b = 0; b < plots.size(); ++b) {
    const int64_t amount = static_cast<int64_t>(plots[b].level) * globe::nongtian_gain_int;
    for (const Yield& y : kYields) {
      if (y.style != plots[b].style) continue;
      add_wupin(y.wid, amount);
      (y.style == 0 ? gold : exp) += amount;
    }
    lv::Control* row = liebiao_kapian(slot::box::farm_plots, b);  // only the rows in sight show it
    lv::Control* pop = row ? row->text_child(5) : nullptr;
    if (!pop) continue;
    pop->text = "+" + std::to_string(amount);
    panel_text_dis(pop, 1);
    pop->pos = {0, 35, 0};
    if (auto* fx = pop->behaviour<jianyin>()) fx->js = 1;
  }
  if (gold != 0 || exp != 0)
    add_xinxi_dis("<color=#BF8E4B><color=#9D2980>农田消息:</color>收获啦,获得金币:<color=#9D2980>" +
                  std::to_string(gold) + "</color>,获得经验:<color=#9D2980>" + std::to_string(exp) +
                  "</color>.</color>");
}
