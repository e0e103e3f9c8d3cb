// Hero skills, released at full energy.

#include <algorithm>
#include <numeric>
#include <string>

#include "battle/battle.h"
#include "catalogue/globe.h"
#include "engine/format.h"

namespace {

constexpr int32_t kStun = 0, kNoRevive = 3, kSleep = 4, kReduction = 5, kImprison = 6, kPlague = 8,
                  kPoison = 9, kFreeze = 10, kShield = 11, kAttackUp = 12, kArmourBreak = 13;

// Skill tables are read by star column: 0 up to star index 4, 1 to 8, 2 beyond.
int32_t star_column(int32_t xingxing) { return xingxing <= 4 ? 0 : xingxing <= 8 ? 1 : 2; }

}  // namespace

void battle::jineng_atk(int32_t sid, std::vector<int32_t> e_sz, int32_t /*wid*/) {
  std::vector<shuxing_obj>& allies = *subject_sz;
  std::vector<shuxing_obj>& foes = *target_sz;
  shuxing_obj& A = allies[sid];
  const std::string N = lv_mingzi(A);
  rizhi_str += N + "释放了技能,";

  switch (A.jid) {
    case 3:
    case 7:
      e_sz = {ret_minhp(foes)};
      break;
    case 4:
    case 12:
      e_sz.clear();
      break;
    case 6:
      e_sz.resize(std::min<size_t>(1, e_sz.size()));
      break;
    default:
      break;
  }

  if (A.jid == 10) {
    std::vector<size_t> order(allies.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return allies[a].hp < allies[b].hp; });
    int32_t given = 0;
    for (size_t i : order) {
      if (given == 2) break;
      shuxing_obj& u = allies[i];
      if (u.hp <= 0) continue;
      ++given;
      if (return_id(u, kShield) < 0) add_zhuangtai(u, {.zt_id = kShield, .huihe_sz = 2, .sh = A.maxhp * 0.1f});
    }
  }

  const bool known = A.jid >= 0 && A.jid < static_cast<int32_t>(globe::bat_jineng_sh.size());
  const int32_t col = star_column(A.xingxing);
  const float c = known ? globe::bat_jineng_sh[A.jid][col] : 0.f;
  const int32_t p = known ? globe::bat_jineng_gl[A.jid][col] : -1;

  // A status the skill puts on, or whose count it renews when the unit already holds one.
  auto renew = [&](shuxing_obj& u, const zhuangtai& z) {
    if (const int32_t i = return_id(u, z.zt_id); i >= 0)
      u.zhuangtai[i].huihe_sz = z.huihe_sz;
    else
      add_zhuangtai(u, z);
  };
  auto word = [&](const shuxing_obj& u, const std::string& w) { text_pp(0, w, u.wid, 1); };

  for (int32_t idx : e_sz) {
    shuxing_obj& T = foes[idx];
    const int32_t dmg = return_zs(ret_sh(A, T, c), A, T, 1);
    T.hp -= static_cast<float>(dmg);
    A.shanghai += dmg;
    rizhi_str += mingzi(T) + "收到了,<color=#E03685>" + std::to_string(dmg) + "</color>点伤害,";
    T.hp = return_jiesuanzhihou(A, T, 1);
    shouji(T);
    xueliang_dis(T);
    T.nl = std::min(T.nl + 15, 100.f);
    nengliang_dis(T);
    if (T.hp <= 0) xiaoshi(T);
    text_pp(0, std::to_string(dmg), T.wid, 0);

    const std::string t = mingzi(T);
    const int32_t control = p + T.zhangkong - T.dikang;  // the target's own control counts
    switch (A.jid) {
      case 0:
        if (roll() <= control && return_id(T, kStun) < 0) {
          add_zhuangtai(T, {.zt_id = kStun, .huihe_sz = 1});
          word(T, "眩晕");
          rizhi_str += t + "被眩晕一个回合,";
        }
        break;
      case 1:
        if (roll() <= p - T.dikang) {
          rizhi_str += t + "被灭杀四个回合,";
          if (return_id(T, kNoRevive) < 0) {
            add_zhuangtai(T, {.zt_id = kNoRevive, .huihe_sz = 4});
            word(T, "灭杀");
          } else {
            T.zhuangtai[return_id(T, kNoRevive)].huihe_sz = 4;
          }
        }
        break;
      case 2:
        if (roll() <= control) {
          rizhi_str += t + "被睡眠一个回合,";
          if (return_id(T, kSleep) < 0) {
            add_zhuangtai(T, {.zt_id = kSleep, .huihe_sz = 1, .atked_cs = 2});
            word(T, "睡眠");
          }
        }
        break;
      case 5:
        if (roll() <= control) {
          rizhi_str += t + "被禁锢一个回合,";
          if (return_id(T, kImprison) < 0) {
            add_zhuangtai(T, {.zt_id = kImprison, .huihe_sz = 1});
            word(T, "禁锢");
          }
        }
        break;
      case 8:
        rizhi_str += t + "被附加病疫和中毒2回合,";
        if (roll() <= p - T.dikang) {
          renew(T, {.zt_id = kPlague, .huihe_sz = 2, .sh = A.atk * 0.3f});
          renew(T, {.zt_id = kPoison, .huihe_sz = 2, .sh = A.atk * 0.2f});
          word(T, "疫病&中毒");
        }
        break;
      case 9:
        rizhi_str += t + "被冰冻一个回合,";
        word(T, "冰冻");
        if (roll() <= control && return_id(T, kFreeze) < 0)
          add_zhuangtai(T, {.zt_id = kFreeze, .huihe_sz = 1, .atked_cs = 0});
        break;
      case 13:
        rizhi_str += t + "被破甲2回合,";
        if (roll() <= p - T.dikang) renew(T, {.zt_id = kArmourBreak, .huihe_sz = 2});
        word(T, "破甲");
        break;
      default:
        break;
    }
  }

  switch (A.jid) {
    case 4:
      if (const int32_t i = ret_dead(allies); i >= 0) {
        fuhuo(allies[i], c * A.atk);
      } else {
        rizhi_str += N + "给队友加血,";
        shuxing_obj& H = allies[ret_minhp(allies)];
        const float amount = A.atk * static_cast<float>(p) / 100;
        H.hp += amount;
        text_pp(0, lv::format_float(amount), H.wid, 2);
        xueliang_dis(H);
        if (A.xingxing >= 5) {
          rizhi_str += N + "且增加2回合免伤,";
          renew(H, {.zt_id = kReduction, .huihe_sz = 2});
        }
      }
      break;
    case 7:
      rizhi_str += N + "追加一次普攻,";
      if (roll() <= p) globe::zhuiji_id_sz.push_back(A.wid);
      break;
    case 11:
      if (roll() <= p) {
        rizhi_str += N + "获得免伤2回合,";
        if (return_id(A, kReduction) < 0) {
          add_zhuangtai(A, {.zt_id = kReduction, .huihe_sz = 2});
          word(A, "免伤");
        } else {
          A.zhuangtai[return_id(A, kReduction)].huihe_sz = 2;
        }
      }
      break;
    case 12:
      for (shuxing_obj& u : allies) {
        if (u.hp <= 0) continue;
        const float amount = c * A.atk * (1 + A.yishu / 100.f);
        rizhi_str += lv_mingzi(u) + "回血<color=#3C72AE>" + lv::format_float(amount) + "</color>点,";
        u.hp += amount;
        xueliang_dis(u);
        text_pp(0, std::to_string(jieduan(amount)), u.wid, 2);
        if (roll() <= p) {
          rizhi_str += "且增加攻击力,";
          renew(u, {.zt_id = kAttackUp, .huihe_sz = 2});
          word(u, "增加攻击");
        }
      }
      break;
    default:
      break;
  }

  A.nl = 0;
  nengliang_dis(A);
  const bool named = A.jid >= 0 && A.jid < static_cast<int32_t>(globe::jineng_gouzao_sz.size()) &&
                     !globe::jineng_gouzao_sz[A.jid].jineng_name.empty();
  jineng_name_dis(named ? globe::jineng_gouzao_sz[A.jid].jineng_name[0] : "");
  rizhi_str += "攻击结束.\n";
  rizhi_shuaxin();
}
