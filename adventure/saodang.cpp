// The sweep: every cleared map in turn, 1.5 s apart, collects all of its nodes without a fight.

#include <map>

#include "adventure/ditu_mingzi.h"
#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

// Both the message and the button label follow the same `gg` test that `saodang` makes on the tap,
// so the dialog offers what the tap will do.
void zhuye::saodang_dis() {
  panel_dis(button(slot::but::sweep_dialog), 1);
  const bool you = shangdian_data.gg != 0;
  if (auto* t = text(slot::txt::sweep_message))
    t->text = you ? "一键清空已通关的地图,会自动获得地图上的资源." : "需要看一次广告这局游戏就可以无限次的扫荡啦.";
  if (auto* t = text(slot::txt::sweep_action)) t->text = you ? "扫荡" : "观看";
}

void zhuye::saodang() {
  const int32_t T = tima_data.time;
  // Each step renews `saodang_time`, so the lock lasts until four seconds after the latest step;
  // `qiehuan_ditu` tests the same clock.
  if (T - saodang_time < 4) {
    text_dis_f("扫荡中,请稍等一会儿");
    return;
  }
  if (shangdian_data.gg != 0) {
    saodang_time = T;
    // The tally is emptied before any step is queued, then `shengyu` counts the queued steps.
    saodang_zt.saodang_shouhuo = {};
    for (size_t d = 0; d < data.ditu_sz.size(); ++d)
      if (data.ditu_sz[d].shuaxin_cs > 0) {
        sandang_send(static_cast<int32_t>(d), 3.0f * static_cast<float>(d));
        ++saodang_zt.saodang_shouhuo.shengyu;
      }
  } else {
    globe::ad_int = 1;
    globe::ad_string = "saodang";
    LoadRewardAd(ad_code_id);
  }
  panel_dis(button(slot::but::sweep_dialog), 0);
}

namespace {

// Sums stacks that share a `wid`, so split stacks compare correctly before and after a sweep.
std::map<int32_t, int64_t> beibao(const wupin_data& w) {
  std::map<int32_t, int64_t> m;
  for (const wupin& x : w.wupin_sz) m[x.wid] += x.count;
  return m;
}

}  // namespace

void zhuye::saodang_huizong() {
  std::string line;
  const auto& cat = globe::wupin_gouzao_sz;
  for (const auto& [wid, n] : saodang_zt.saodang_shouhuo.wupin) {
    if (n <= 0 || wid < 0 || wid >= static_cast<int32_t>(cat.size())) continue;
    line += (line.empty() ? "" : ",") + cat[wid].name + "×" + globe::int_str(n);
  }
  if (saodang_zt.saodang_shouhuo.wenyao > 0) line += (line.empty() ? "" : ",") + std::string("文耀×") + std::to_string(saodang_zt.saodang_shouhuo.wenyao);
  add_xinxi_dis("<color=#BF8E4B><color=#9D2980>扫荡消息:</color>" +
                (line.empty() ? std::string("这次扫荡没有获得资源.") : "这次扫荡共获得" + line + ".") + "</color>");
}

void zhuye::sandang_send(int32_t dint, float i) {
  // Halves the offset: map 2 arrives as 6 and waits 3 seconds.
  const float wait = i * 1000 / 2000;
  host.after(wait, [this, dint, lun = saodang_zt.saodang_lun] {
    if (lun != saodang_zt.saodang_lun) return;  // a full reset came between the tap and this step
    JsonSaveLoadModule::Dongzuo action;  // one map's sweep reaches the disk whole
    // The sweep's last step sums up what all of its steps brought.
    struct Zuihou {
      zhuye& z;
      // As a destructor this also runs on the early return below, so a skipped map still counts
      // down and the summary still comes.
      ~Zuihou() {
        if (z.saodang_zt.saodang_shouhuo.shengyu > 0 && --z.saodang_zt.saodang_shouhuo.shengyu == 0) z.saodang_huizong();
      }
    } zuihou{*this};
    if (dint < 0 || dint >= static_cast<int32_t>(data.ditu_sz.size()) || data.ditu_sz[dint].shuaxin_cs <= 0) return;
    // `ditu_click` and `ditu_dis` work on the current map, so it must be switched first.
    data.ditu_in = dint;
    // Runs the upkeep, which refills a map whose wait is over and sets its time to -1; a time
    // still ahead of `T` then means a running countdown.
    ditu_dis();
    const int32_t T = tima_data.time;
    saodang_time = T;
    ditu& d = data.ditu_sz[dint];
    const std::string name = ditu_name(d.id);
    if (d.shuaxin_time < T) {
      const auto qian = beibao(wp_data);
      const size_t wenyao = zhuangbei_data.zb_sz.size();
      // A sweeping click only marks nodes spent and erases none, so the indices hold throughout
      // the loop.
      for (int32_t n = 0; n < static_cast<int32_t>(d.ditu_xj.size()); ++n) ditu_click(n, 1);
      for (const auto& [wid, n] : beibao(wp_data)) {
        const auto was = qian.find(wid);
        // Adds the net change: 12 before and 20 after gives 8, and an item not held before counts
        // in full.
        saodang_zt.saodang_shouhuo.wupin[wid] += n - (was == qian.end() ? 0 : was->second);
      }
      if (zhuangbei_data.zb_sz.size() > wenyao) saodang_zt.saodang_shouhuo.wenyao += static_cast<int64_t>(zhuangbei_data.zb_sz.size() - wenyao);
      // Clears out the spent nodes and starts the emptied map's countdown, so it must precede the
      // saves.
      ditu_dis();
      JsonSaveLoadModule::SaveData(wp_data);
      JsonSaveLoadModule::SaveData(zhuangbei_data);
      JsonSaveLoadModule::SaveData(data);
      add_xinxi_dis(name + "扫荡完毕!");
    } else {
      add_xinxi_dis(name + "还在刷新!");
    }
  });
}
