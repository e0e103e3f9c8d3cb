// Statuses on combatants, round-start effects, the unit pickers of skills, and revival.

#include <algorithm>

#include "battle/battle.h"
#include "catalogue/globe.h"
#include "engine/format.h"
#include "engine/effect_behaviours.h"

namespace {

namespace id = zhuangtai_id;
// Only the five oldest statuses get a badge; a unit may hold more.
constexpr int32_t kBadges = 5;
constexpr int32_t kFirstBadge = 10;  // image child of a unit view

// Only ids in this catalogue list lose a count in zhuangtai_delet.
bool counts_rounds(int32_t id) {
  const auto& a = globe::list_zt_addsz;
  return std::find(a.begin(), a.end(), id) != a.end();
}

}  // namespace

int32_t battle::return_id(const shuxing_obj& obj_dis, int32_t id) {
  for (size_t i = 0; i < obj_dis.zhuangtai.size(); ++i)
    if (obj_dis.zhuangtai[i].zt_id == id) return static_cast<int32_t>(i);
  return -1;
}

std::vector<int32_t> battle::return_id_sz(const shuxing_obj& obj_dis, int32_t id) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < obj_dis.zhuangtai.size(); ++i)
    if (obj_dis.zhuangtai[i].zt_id == id) out.push_back(static_cast<int32_t>(i));
  return out;
}

void battle::add_zhuangtai(shuxing_obj& u, const zhuangtai& z) {
  u.zhuangtai.push_back(z);
  zhuangtai_dis(u);
}

// Later statuses move down one place, so indices found before this call may be stale after it.
void battle::remove_zhuangtai(shuxing_obj& u, int32_t index) {
  u.zhuangtai.erase(u.zhuangtai.begin() + index);
  zhuangtai_dis(u);
}

void battle::zhuangtai_delet(std::vector<shuxing_obj>& juese) {
  for (shuxing_obj& U : juese) {
    if (U.huichun > 0 && U.hp > 0) {
      const float amount = U.maxhp * static_cast<float>(U.huichun) / 100;
      // Regained before poison and bleed bite, which can keep a unit alive. At 95 of 100 hp with
      // huichun 10, hp stops at 100 while the text still shows 10.
      U.hp = std::min(U.hp + amount, U.maxhp);
      text_pp(0, lv::format_float(amount), U.wid, 2);
      xueliang_dis(U);
      geqian = canshu::status_pause;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(U.zhuangtai.size()); ++i) {
      zhuangtai& z = U.zhuangtai[i];
      // hp is tested again for each status, so once poison has killed the unit, a bleed behind it
      // takes nothing more.
      if (U.hp > 0 && (z.zt_id == id::poison || z.zt_id == id::bleed)) {
        U.hp -= z.sh;
        text_pp(0, lv::format_float(z.sh), U.wid, 0);
        xueliang_dis(U);
        if (U.hp <= 0) xiaoshi(U);
        geqian = canshu::status_pause;
      }
      if (counts_rounds(z.zt_id) && --z.huihe_sz < 1) {
        // Erased directly so that the badges are redrawn once, after the loop. z must not be used
        // from here on, and stepping i back keeps the status that moved into this place from being
        // skipped.
        U.zhuangtai.erase(U.zhuangtai.begin() + i);
        --i;
      }
    }
    zhuangtai_dis(U);
  }
}

void battle::zhuangtai_dis(const shuxing_obj& obj_dis, lv::Control* but_dis) {
  if (!but_dis) return;
  for (int32_t k = 0; k < kBadges; ++k) {
    lv::Control* badge = but_dis->image_child(kFirstBadge + k);
    if (!badge) continue;
    if (static_cast<int32_t>(obj_dis.zhuangtai.size()) > k) {
      const int32_t id = obj_dis.zhuangtai[k].zt_id;
      const bool known = id >= 0 && id < static_cast<int32_t>(globe::jineng_str_sz.size());
      if (lv::Control* t = badge->text_child(0)) t->set_text(known ? globe::jineng_str_sz[id].name_dis : "?");
      panel_image_dis(badge, 1);
    } else {
      panel_image_dis(badge, 0);
    }
  }
}

int32_t battle::ret_minhp(const std::vector<shuxing_obj>& ls_sz) {
  int32_t best = -1;
  // The <= lets the later of two equals win: hp 50, 0, 50 picks index 2. With nobody alive the
  // answer is 0, so a result of 0 does not prove a living unit.
  for (size_t i = 0; i < ls_sz.size(); ++i)
    if (ls_sz[i].hp > 0 && (best < 0 || ls_sz[i].hp <= ls_sz[best].hp)) best = static_cast<int32_t>(i);
  return best < 0 ? 0 : best;
}

int32_t battle::ret_dead(const std::vector<shuxing_obj>& ls_sz) {
  for (size_t i = 0; i < ls_sz.size(); ++i)
    if (ls_sz[i].hp <= 0 && return_id(ls_sz[i], id::no_revive) < 0) return static_cast<int32_t>(i);
  return -1;
}

void battle::fuhuo(shuxing_obj& jobj, float addhp) {
  // ret_dead already passes over such units; checking here too holds the bar for callers that pick
  // a unit another way.
  if (return_id(jobj, id::no_revive) >= 0) return;
  rizhi_str += "成功复活一个单位.";
  jobj.hp = addhp;
  // Only the drawing depends on a view; the hp is already restored.
  if (lv::Control* v = danwei_view(jobj.wid)) {
    panel_transform_dis(v, 1);
    if (auto* fade = v->behaviour<jianyin2>()) fade->js = -1;
  }
  text_pp(0, "复活", jobj.wid, 1);
  geqian = canshu::revive_pause;
  xueliang_dis(jobj);
}
