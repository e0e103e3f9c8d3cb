// Battle set-up: the lineup's combatants and the current map's enemies on the battle screen.

#include <algorithm>
#include <climits>

#include "adventure/shuxing_obj.h"
#include "battle/bat_sudu.h"
#include "catalogue/globe.h"
#include "engine/format.h"
#include "shell/effect_behaviours.h"
#include "shell/zhuye.h"

namespace {

// Speed for the turn order, truncated toward zero; a non-finite or huge value cannot overflow.
int32_t sudu_of(const shuxing_obj& u) {
  if (!(u.sudu > -2147483520.0f && u.sudu < 2147483520.0f)) return u.sudu > 0 ? INT32_MAX : 0;
  return static_cast<int32_t>(u.sudu);
}

// Battle slot s shows combatant u afresh: portrait, energy bar, no badges, at home, and no
// longer fading out if it fell in the last battle.
void zhanwei(zhuye& z, int32_t s, const shuxing_obj& u) {
  if (s < 0 || s >= static_cast<int32_t>(globe::list_battle_player.size())) return;
  lv::Control* v = globe::list_battle_player[s];
  if (!v) return;
  zhuye::set_picture(v, 1, "juese/" + std::to_string(u.jid));
  if (lv::Control* e = v->image_child(6)) e->fill = u.nl / 100;
  for (int k = 10; k <= 14; ++k) z.panel_image_dis(v->image_child(k), 0);
  if (auto* f = v->behaviour<jianyin2>()) f->js = -1;
  v->pos = {globe::zxxx[s], globe::zyyy[s], 0};
}

}  // namespace

void zhuye::jinruzhandou() {
  if (globe::bating) return;  // the battle screen is up; its fight is not restarted
  globe::list_players.clear();
  globe::list_bat_sudu_sz.clear();
  if (juese_data)
    for (int32_t i = 0; i < 6; ++i) {
      if (juese_data->shangzheng[i] == -1) continue;
      const juese* j = shangzhen_juese(juese_data->shangzheng[i]);
      if (!j) continue;
      // The k-th combatant takes battle slot k, so a gap in the lineup never leaves the engine
      // looking for a combatant at a slot nobody stands in; the saved lineup keeps its gaps.
      const int32_t k = static_cast<int32_t>(globe::list_players.size());
      shuxing_obj u = shuxing_jisuan(*j, 0);
      u.wid = k;
      zhanwei(*this, k, u);
      globe::list_bat_sudu_sz.push_back({.sudu = sudu_of(u), .wid = k});
      globe::list_players.push_back(std::move(u));
    }
  if (globe::list_players.empty()) {
    text_dis_f("至少上阵一个角色啦!");
    return;
  }
  if (globe::bat_style == "ditu") ditu_bat_chushihua();
  for (lv::Control* v : globe::list_battle_player) panel_dis(v, 0);
  for (const bat_sudu& b : globe::list_bat_sudu_sz)
    if (b.wid >= 0 && b.wid < static_cast<int32_t>(globe::list_battle_player.size())) {
      lv::Control* v = globe::list_battle_player[b.wid];
      panel_dis(v, 1);
      if (lv::Control* h = v ? v->image_child(4) : nullptr) h->fill = 1;
    }
  // Equal speeds keep their set-up order: lineup slots first, then the enemies.
  lv::stable_sort(globe::list_bat_sudu_sz, [](const bat_sudu& a, const bat_sudu& b) {
    return a.sudu > b.sudu ? -1 : a.sudu < b.sudu ? 1 : 0;
  });
  zhandou_ditu = data.ditu_in;
  zhandou_jiedian = ditu_xq_int;
  globe::bat_id = 0;
  globe::bating = true;
  globe::huihe_int = 1;
  if (globe::huihe_txt) globe::huihe_txt->text = "第" + std::to_string(globe::huihe_int) + "回合";
  globe::bat_rizhi_sz.clear();
  globe::bat_rizhi_sz.push_back("[第" + std::to_string(globe::huihe_int) + "回合]\n");
  if (globe::rizhi_txt) globe::rizhi_txt->text = globe::bat_rizhi_sz.front();  // no old fight's log
  panel_image_dis(globe::bat_image ? globe::bat_image : image(slot::img::battle_screen), 1);
}

void zhuye::ditu_bat_chushihua() {
  globe::list_enemys.clear();
  const ditu* d = dangqian_ditu();
  if (!d) return;
  const int32_t V = d->level;
  const auto& row = globe::bat_jid_sz[std::clamp<int32_t>(data.ditu_in, 0, globe::bat_jid_sz.size() - 1)];
  for (int32_t i = 0; i < std::min(V, 6); ++i) {
    const juese tmp{.level = V, .xingxing = leveltoxingxing(V), .jid = row[i], .id = 0, .juexing = 0};
    shuxing_obj u = shuxing_jisuan(tmp, 1);
    u.wid = 6 + i;
    zhanwei(*this, 6 + i, u);
    globe::list_bat_sudu_sz.push_back({.sudu = sudu_of(u), .wid = 6 + i});
    globe::list_enemys.push_back(std::move(u));
  }
}
