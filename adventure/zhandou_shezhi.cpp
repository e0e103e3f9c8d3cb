// Battle set-up: the lineup's combatants and the current map's enemies, handed to the battle as
// two sides and laid out on the battle screen.

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/bat_sudu.h"
#include "battle/battle.h"
#include "battle/kaizhan.h"
#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"
#include "battle/zhenying.h"
#include "catalogue/globe.h"
#include "engine/effect_behaviours.h"
#include "shell/slots.h"
#include "shell/zhuye.h"

namespace {

constexpr int kMingpai = 2;  // image child of a unit view: the plate behind the name

// Battle slot s shows combatant u afresh: portrait, name on its side's plate, full hp and its
// energy, no badges, at home, and no longer fading out if it fell in the last battle.
void zhanwei(zhuye& z, int32_t s, const shuxing_obj& u) {
  const auto& views = zhandou_kongjian().list_battle_player;
  if (s < 0 || s >= static_cast<int32_t>(views.size())) return;
  lv::Control* v = views[s];
  if (!v) return;
  zhuye::set_picture(v, 1, "juese/" + std::to_string(u.jid));
  const zhenying::Yanse& side = zhenying::of_slot(s);
  if (lv::Control* pai = v->image_child(kMingpai)) pai->color = side.pai;
  if (lv::Control* ming = v->text_child(0)) {
    ming->set_text(battle::mingzi(u));
    ming->color = side.ming;
  }
  if (lv::Control* e = v->image_child(6)) e->fill = u.nl / 100;
  for (int k = 10; k <= 14; ++k) z.panel_image_dis(v->image_child(k), 0);
  if (auto* f = v->behaviour<jianyin2>()) f->js = -1;
  v->pos = {globe::zxxx[s], globe::zyyy[s], 0};
  z.panel_dis(v, 1);
  if (lv::Control* h = v->image_child(4)) h->fill = 1;
}

}  // namespace

void zhuye::jinruzhandou() {
  zhandou& zd = dangqian_zhandou();
  const zhandou_shitu& jm = zhandou_kongjian();
  if (zd.bating) return;  // the battle screen is up; its fight is not restarted
  // The k-th combatant takes battle slot k, so a gap in the lineup never leaves the engine
  // looking for a combatant at a slot nobody stands in; the saved lineup keeps its gaps.
  std::vector<shuxing_obj> players;
  if (juese_data)
    for (int32_t i = 0; i < 6; ++i) {
      if (juese_data->shangzheng[i] == -1) continue;
      if (const juese* j = shangzhen_juese(juese_data->shangzheng[i])) players.push_back(shuxing_jisuan(*j, 0));
    }
  if (players.empty()) {
    zd.list_players.clear();
    zd.list_bat_sudu_sz.clear();
    text_dis_f("至少上阵一个角色啦!");
    return;
  }
  zd.list_enemys.clear();
  if (zd.bat_style == "ditu") ditu_bat_chushihua();

  kaizhan(std::move(players), std::move(zd.list_enemys));

  for (lv::Control* v : jm.list_battle_player) panel_dis(v, 0);
  for (const auto* side : {&zd.list_players, &zd.list_enemys})
    for (const shuxing_obj& u : *side) zhanwei(*this, u.wid, u);
  zhandou_zt.zhandou_ditu = data.ditu_in;
  zhandou_zt.zhandou_jiedian = ditu_xq_int;
  panel_image_dis(jm.bat_image ? jm.bat_image : image(slot::img::battle_screen), 1);
  host.prepare({button(slot::but::result_panel)});  // what the battle ends in
}

void zhuye::ditu_bat_chushihua() {
  auto& enemys = dangqian_zhandou().list_enemys;
  enemys.clear();
  const ditu* d = dangqian_ditu();
  if (!d) return;
  const int32_t V = d->level;
  const auto& row = globe::bat_jid_sz[std::clamp<int32_t>(data.ditu_in, 0, globe::bat_jid_sz.size() - 1)];
  for (int32_t i = 0; i < std::min(V, 6); ++i) {
    const juese tmp{.level = V, .xingxing = leveltoxingxing(V), .jid = row[i], .id = 0, .juexing = 0};
    enemys.push_back(shuxing_jisuan(tmp, 1));
  }
}
