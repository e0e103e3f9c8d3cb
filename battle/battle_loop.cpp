// The battle's per-tick state machine and turn order.

#include <algorithm>
#include <string>

#include "battle/bat_sudu.h"
#include "battle/battle.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "engine/log.h"

std::vector<shuxing_obj> battle::kong_sz;

namespace {

using namespace canshu;

// A unit counts as up only above 0 hp, so exactly 0 is down, and an empty side is never up.
bool any_alive(const std::vector<shuxing_obj>& side) {
  return std::any_of(side.begin(), side.end(), [](const shuxing_obj& u) { return u.hp > 0; });
}

bool is_control(int32_t id) {
  const auto& k = globe::list_zt_kongzhi_sz;
  return std::find(k.begin(), k.end(), id) != k.end();
}

}  // namespace

// Runs before each step of a running battle, because the rest of the machine indexes the lists and
// calls front() unchecked. Slot and list position must agree (the enemy at position 2 stands in
// slot 8), since one is turned into the other by adding or taking off 6.
bool battle::jiancha() const {
  auto fail = [](const std::string& why) {
    lv::log::error("battle refused: " + why);
    return false;
  };
  const auto& players = zd.list_players;
  const auto& enemys = zd.list_enemys;
  if (players.empty() || enemys.empty()) return fail("a side has no unit");
  if (players.size() > 6 || enemys.size() > 6) return fail("a side has more than six units");
  for (size_t i = 0; i < players.size(); ++i)
    if (players[i].wid != static_cast<int32_t>(i))
      return fail("player " + std::to_string(i) + " stands in slot " + std::to_string(players[i].wid));
  for (size_t i = 0; i < enemys.size(); ++i)
    if (enemys[i].wid != static_cast<int32_t>(i) + 6)
      return fail("enemy " + std::to_string(i) + " stands in slot " + std::to_string(enemys[i].wid));
  const auto& order = zd.list_bat_sudu_sz;
  if (order.empty()) return fail("the turn order is empty");
  for (const bat_sudu& b : order)
    if (!danwei(b.wid)) return fail("the turn order names slot " + std::to_string(b.wid) + ", which holds no unit");
  if (zd.bat_id < 0 || zd.bat_id >= static_cast<int32_t>(order.size()))
    return fail("the turn pointer " + std::to_string(zd.bat_id) + " is outside the turn order");
  if (zd.zhuiji && zd.zhuiji_id_sz.empty()) return fail("a pursuit is under way with nobody queued for it");
  for (int32_t w : zd.zhuiji_id_sz)
    if (!danwei(w)) return fail("a pursuit is queued for slot " + std::to_string(w) + ", which holds no unit");
  return true;
}

// The fields outlive the battle, so the state and its tick count go back to the start; otherwise
// the next battle would begin in the middle of an action.
void battle::jujue() {
  zd.bating = false;
  globe::jiesuan = 0;
  zd.zhuiji = false;
  zd.zhuiji_id_sz.clear();
  zt = "chushihua";
  js = 0;
}

void battle::FixedUpdate() {
  if (!zd.bating) return;
  if (!jiancha()) {
    jujue();
    return;
  }
  // A pause of 20 skips 20 whole steps: the step that counts it down to 0 returns too.
  if (geqian > 0) {
    --geqian;
    return;
  }
  // Plain ifs in this order let one step pass through two states: the step that picks the actor is
  // already its first lunge tick, and the tenth lunge tick is also the first hit tick. Without a
  // pause, an action thus takes 10 + 45 - 1 = 54 steps.
  if (zt == "chushihua") zhunbei_xingdong();
  if (zt == "start") tuijin();
  if (zt == "attact") jieshu();
}

void battle::zhunbei_xingdong() {
  const int32_t wid = zd.zhuiji ? zd.zhuiji_id_sz.front()
                                    : zd.list_bat_sudu_sz[zd.bat_id].wid;
  if (wid >= 6) {
    subject_sz = &zd.list_enemys;
    target_sz = &zd.list_players;
  } else {
    subject_sz = &zd.list_players;
    target_sz = &zd.list_enemys;
  }
  zt = "start";
  js = 0;
}

void battle::tuijin() {
  const int32_t wid = zd.zhuiji ? zd.zhuiji_id_sz.front()
                                    : zd.list_bat_sudu_sz[zd.bat_id].wid;
  lv::Control* view = danwei_view(wid);
  ++js;
  if (view) view->pos = {view->pos.x + (wid <= 5 ? lunge_step : -lunge_step), view->pos.y, 0};
  if (js < lunge_ticks) return;

  // The state moves on before the attack is tried, so an action that finds no target still plays
  // out through jieshu.
  js = 0;
  zt = "attact";
  if (view) view->pos = {globe::zxxx[wid], globe::zyyy[wid], 0};

  // Holds positions in target_sz, not slots: the enemy in slot 8 is entered as 2.
  std::vector<int32_t> e_sz;
  for (size_t i = 0; i < target_sz->size(); ++i)
    if ((*target_sz)[i].hp > 0) e_sz.push_back(static_cast<int32_t>(i));
  const int32_t sid = wid < 6 ? wid : wid - 6;
  shuxing_obj& actor = (*subject_sz)[sid];

  // An ally's attack may call hero 7 in; the chance follows the attacker's stars.
  if (actor.jid != pursuer && !zd.zhuiji) {
    for (const shuxing_obj& u : *subject_sz) {
      if (u.hp > 0 && u.jid == pursuer) {
        // Only the first living pursuer on the side gets a roll. An actor at star index 7 is tier
        // 1, so a roll of 1 to 60 queues it, and the pursuit waits until jieshu closes this
        // action.
        if (roll() <= pursuit_chance[xing_tier(actor.xingxing)]) zd.zhuiji_id_sz.push_back(u.wid);
        break;
      }
    }
  }

  if (e_sz.empty()) return;
  if (actor.nl >= energy_full && !zd.zhuiji)
    jineng_atk(sid, e_sz, wid);
  else
    akt_pg(sid, e_sz, wid);
}

void battle::jieshu() {
  ++js;
  if (js < hit_ticks) return;

  const bool players_up = any_alive(zd.list_players);
  const bool enemys_up = any_alive(zd.list_enemys);
  // Round 100 is still played in full; the first action to finish in round 101 ends the battle.
  const bool out_of_rounds = zd.huihe_int > max_rounds;
  if (out_of_rounds && players_up && enemys_up) {
    rizhi_str += "回合数已达上限,战斗失败.\n";
    rizhi_shuaxin();
  }
  if (!players_up || !enemys_up || out_of_rounds) {
    zd.bating = false;
    // Both sides down counts as a loss: a win needs a living player as well as no living enemy.
    globe::jiesuan = players_up && !enemys_up ? 1 : 0;
    zd.zhuiji = false;
    zd.zhuiji_id_sz.clear();
  }

  // The pursuit that has just played is the front of the queue. After an ending both flag and
  // queue are already cleared, so nothing is erased from an empty list.
  if (zd.zhuiji) {
    zd.zhuiji_id_sz.erase(zd.zhuiji_id_sz.begin());
    zd.zhuiji = false;
  }
  // A pursuer that fell since it was queued (its own plague) has nothing left to strike with.
  while (!zd.zhuiji_id_sz.empty()) {
    const shuxing_obj* u = danwei(zd.zhuiji_id_sz.front());
    if (u && u->hp > 0) break;
    zd.zhuiji_id_sz.erase(zd.zhuiji_id_sz.begin());
  }
  zt = "chushihua";
  js = 0;
  // bat_id stays on the unit whose attack called the pursuit until the queue is empty; only then
  // does the turn order advance.
  if (!zd.zhuiji_id_sz.empty()) {
    zd.zhuiji = true;
    return;
  }
  xia_yige();
}

void battle::xia_yige() {
  const int32_t n = static_cast<int32_t>(zd.list_bat_sudu_sz.size());
  int32_t dead_run = 0;  // consecutive entries passed over because their unit is down
  // Controls run out as they are counted, so the search always ends; the cap guards hostile state.
  for (int32_t guard = 0; guard < 100000; ++guard) {
    // The new round starts before the next unit is looked at, so the hp and statuses read below
    // already include the round-start effects.
    if (++zd.bat_id >= n) {
      zd.bat_id = 0;
      xin_huihe();
    }
    shuxing_obj* u = danwei(zd.list_bat_sudu_sz[zd.bat_id].wid);
    if (!u || u->hp <= 0) {
      if (++dead_run >= n) return;
      continue;
    }
    dead_run = 0;
    bool held = false;
    // All controls on the unit count down in the same lost turn. One at 1 is erased now, yet the
    // unit still sits this turn out; one at 2 costs it another. After an erase the index stays,
    // because the next status has moved into its place.
    for (size_t i = 0; i < u->zhuangtai.size();) {
      zhuangtai& z = u->zhuangtai[i];
      if (is_control(z.zt_id)) {
        held = true;
        if (--z.huihe_sz < 1) {
          u->zhuangtai.erase(u->zhuangtai.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
      }
      ++i;
    }
    if (!held) return;
    zhuangtai_dis(*u);
  }
  lv::log::error("battle: no unit could be given the turn");
}

// The heading is flushed before add_huihe, which gives it a log entry of its own.
void battle::xin_huihe() {
  ++zd.huihe_int;
  geqian = round_pause;
  if (zhandou_kongjian().huihe_txt) zhandou_kongjian().huihe_txt->set_text("第" + std::to_string(zd.huihe_int) + "回合");
  rizhi_str += "[第" + std::to_string(zd.huihe_int) + "回合]\n";
  rizhi_shuaxin();
  add_huihe();
}

void battle::add_huihe() {
  zhuangtai_delet(zd.list_players);
  zhuangtai_delet(zd.list_enemys);
}
