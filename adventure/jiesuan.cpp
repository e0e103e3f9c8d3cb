// Settlement: the result panel of a finished battle, and the spent battle node after a map win.

#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

namespace {

// One side's result rows (`row_slot(i)` names row i): portrait, damage bar against the best, damage
// line; the lineup rows also carry the MVP mark. Ties go to the later combatant.
void tian_hang(zhuye& z, const std::vector<shuxing_obj>& side, slot::Image (*row_slot)(int), bool mvp_mark) {
  int64_t best = 1;
  size_t mvp = 0;
  for (size_t i = 0; i < side.size(); ++i)
    if (side[i].shanghai >= best) {
      best = side[i].shanghai;
      mvp = i;
    }
  for (size_t i = 0; i < 6; ++i) {
    lv::Control* row = z.image(row_slot(static_cast<int>(i)));
    if (i >= side.size()) {
      z.panel_image_dis(row, 0);
      continue;
    }
    z.panel_image_dis(row, 1);
    zhuye::set_picture(row, 1, "juese/" + std::to_string(side[i].jid));
    if (lv::Control* bar = row ? row->image_child(3) : nullptr)
      bar->scale = {static_cast<float>(static_cast<double>(side[i].shanghai) / static_cast<double>(best)), 1, 1};
    zhuye::set_text(row, 0, "伤害:" + globe::int_str(side[i].shanghai));
    if (mvp_mark) zhuye::set_text(row, 1, i == mvp ? "MVP" : "");
  }
}

}  // namespace

// The result's message says the map was cleared whatever is left on it, so the panel shows at once
// what the player still finds there.
void zhuye::ditu_shengyu_dis() {
  const ditu* d = dangqian_ditu();
  lv::Control* t = text(slot::txt::result_map_left);
  if (!d || !t) return;
  int32_t left = 0;
  for (const ::ditu_xj& x : d->ditu_xj)
    if (x.battle != -1) ++left;
  const int64_t wait = int64_t{d->shuaxin_time} - tima_data.time;
  if (left > 0)
    t->text = "地图上还有" + std::to_string(left) + "个资源点可以收集";
  else if (d->shuaxin_time != -1 && wait > 0)
    t->text = "地图已清空,刷新倒计时:" + std::to_string(wait);
  else
    t->text = "地图已清空";
  panel_text_dis(t, 1);
}

void zhuye::jiesuan(int32_t sz) {
  if (auto* t = text(slot::txt::result_word)) t->text = sz != 0 ? "胜利" : "失败";
  panel_text_dis(text(slot::txt::result_map_left), 0);
  if (sz != 0 && dangqian_zhandou().bat_style == "ditu") {
    // The node the fight was started from: a sweep running meanwhile may have moved the current
    // map or the last tapped position, and must not cost the player a different node.
    const int32_t m = zhandou_zt.zhandou_ditu >= 0 ? zhandou_zt.zhandou_ditu : data.ditu_in;
    const int32_t n = zhandou_zt.zhandou_ditu >= 0 ? zhandou_zt.zhandou_jiedian : ditu_xq_int;
    if (m >= 0 && m < static_cast<int32_t>(data.ditu_sz.size())) {
      auto& nodes = data.ditu_sz[m].ditu_xj;
      if (n >= 0 && n < static_cast<int32_t>(nodes.size()) && nodes[n].battle == 1) nodes[n].battle = -1;
    }
    zhandou_zt.zhandou_ditu = zhandou_zt.zhandou_jiedian = -1;
    ditu_dis();
    JsonSaveLoadModule::SaveData(data);
    if (auto* t = text(slot::txt::result_message))
      t->text = data.ditu_in + 1 == static_cast<int32_t>(data.ditu_sz.size())
                    ? "恭喜你,通关啦,您可以继续游玩,也可以重新开始,如果您觉得好玩可以关注一下最新更新,作者会出新的地图和隐藏角色."
                    : "恭喜你胜利啦,清空地图,可以刷新本地图哦";
    ditu_shengyu_dis();
  } else if (sz == 0) {
    if (auto* t = text(slot::txt::result_message)) t->text = "很遗憾,请提升自己.";
  }
  panel_image_dis(zhandou_kongjian().bat_image ? zhandou_kongjian().bat_image : image(slot::img::battle_screen), 0);
  panel_dis(button(slot::but::lineup_panel), 0);
  panel_dis(button(slot::but::result_panel), 1);
  tian_hang(*this, dangqian_zhandou().list_players, slot::img::result_row_player, true);
  tian_hang(*this, dangqian_zhandou().list_enemys, slot::img::result_row_enemy, false);
}
