// Hero skills, released at full energy: one function per hero, found by hero id. Every skill hit
// goes through the damage step as a skill hit (sty 1).

#include <algorithm>
#include <numeric>
#include <string>

#include "battle/battle.h"
#include "battle/mingzhong.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "engine/format.h"

namespace {

namespace id = zhuangtai_id;
using namespace canshu;

bool holds(const shuxing_obj& u, int32_t zt) { return battle::return_id(u, zt) >= 0; }

std::vector<int32_t> weakest(jineng_shifang& j) { return {battle::ret_minhp(j.foes)}; }

// ---- One function per hero ----------------------------------------------------------------------

void stun_all(jineng_shifang& j) {
  j.strike(j.e_sz, [&](shuxing_obj& T) {
    // The roll stands first in the test, so a draw is spent even on a foe already stunned. With p
    // 40, the target's zhangkong 10 and its dikang 20, a roll up to 30 stuns.
    if (j.b.roll() <= j.control(T) && !holds(T, id::stun)) {
      j.b.add_zhuangtai(T, {.zt_id = id::stun, .huihe_sz = stun_rounds});
      j.word(T, "眩晕");
      j.log() += battle::mingzi(T) + "被眩晕一个回合,";
    }
  });
}

void block_revival_of_all(jineng_shifang& j) {
  j.strike(j.e_sz, [&](shuxing_obj& T) {
    // Resistance alone lowers this chance; the target's zhangkong does not count here as it does
    // in control().
    if (j.b.roll() > j.p - T.dikang) return;
    j.log() += battle::mingzi(T) + "被灭杀四个回合,";
    // renew returns true only for a new status, so a foe already marked has its count reset
    // without the floating word.
    if (j.renew(T, {.zt_id = id::no_revive, .huihe_sz = no_revive_rounds})) j.word(T, "灭杀");
  });
}

void sleep_all(jineng_shifang& j) {
  j.strike(j.e_sz, [&](shuxing_obj& T) {
    if (j.b.roll() > j.control(T)) return;
    j.log() += battle::mingzi(T) + "被睡眠一个回合,";
    // A foe already asleep keeps its remaining rounds and hits. A new sleep goes on after this
    // skill's own hit, so that hit takes nothing from atked_cs.
    if (!holds(T, id::sleep)) {
      j.b.add_zhuangtai(T, {.zt_id = id::sleep, .huihe_sz = sleep_rounds, .atked_cs = sleep_hits});
      j.word(T, "睡眠");
    }
  });
}

// The execute itself is the skill's after-hit rule (execute_below_line).
void execute_weakest(jineng_shifang& j) { j.strike(weakest(j)); }

void revive_or_heal(jineng_shifang& j) {
  battle& b = j.b;
  // Revival comes before healing: the first dead ally not barred by no_revive takes the whole
  // release and returns with c times the caster's attack as hp.
  if (const int32_t i = battle::ret_dead(j.allies); i >= 0) {
    b.fuhuo(j.allies[i], j.c * j.A.atk);
    return;
  }
  j.log() += j.N + "给队友加血,";
  shuxing_obj& H = j.allies[battle::ret_minhp(j.allies)];
  // Here p is a percentage of attack, not a chance: attack 200 with p 150 heals 300.
  const float amount = j.A.atk * static_cast<float>(j.p) / 100;
  H.hp += amount;
  b.text_pp(0, lv::format_float(amount), H.wid, 2);
  b.xueliang_dis(H);
  if (j.A.xingxing >= heal_guard_from) {
    j.log() += j.N + "且增加2回合免伤,";
    j.renew(H, {.zt_id = id::reduction, .huihe_sz = timed_rounds});
  }
}

void imprison_all(jineng_shifang& j) {
  j.strike(j.e_sz, [&](shuxing_obj& T) {
    if (j.b.roll() > j.control(T)) return;
    j.log() += battle::mingzi(T) + "被禁锢一个回合,";
    if (!holds(T, id::imprison)) {
      j.b.add_zhuangtai(T, {.zt_id = id::imprison, .huihe_sz = imprison_rounds});
      j.word(T, "禁锢");
    }
  });
}

// The extra damage is the skill's hit rule (cleave_by_target_hp).
void cleave_first(jineng_shifang& j) {
  // Copies the first entry of e_sz, the living foe with the lowest index; min keeps an empty list
  // empty instead of reading past its end.
  j.strike(std::vector<int32_t>(j.e_sz.begin(), j.e_sz.begin() + std::min<size_t>(1, j.e_sz.size())));
}

void strike_weakest_and_pursue(jineng_shifang& j) {
  j.strike(weakest(j));
  j.log() += j.N + "追加一次普攻,";
  if (j.b.roll() <= j.p) j.b.zd.zhuiji_id_sz.push_back(j.A.wid);
}

void plague_and_poison_all(jineng_shifang& j) {
  j.strike(j.e_sz, [&](shuxing_obj& T) {
    j.log() += battle::mingzi(T) + "被附加病疫和中毒2回合,";
    if (j.b.roll() > j.p - T.dikang) return;
    // For plague huihe_sz counts charges: the damage step takes one, and sh from the holder's hp,
    // for each hit the holder makes. A plague already held keeps its old sh, even if this caster's
    // attack is higher.
    j.renew(T, {.zt_id = id::plague, .huihe_sz = plague_charges, .sh = j.A.atk * plague_share});
    j.renew(T, {.zt_id = id::poison, .huihe_sz = poison_rounds, .sh = j.A.atk * poison_share});
    j.word(T, "疫病&中毒");
  });
}

void freeze_all(jineng_shifang& j) {
  j.strike(j.e_sz, [&](shuxing_obj& T) {
    j.log() += battle::mingzi(T) + "被冰冻一个回合,";
    j.word(T, "冰冻");
    // atked_cs 0 makes the first later hit thaw the foe: the wake-up step lowers it to -1 and
    // removes the status at 0 or below.
    if (j.b.roll() <= j.control(T) && !holds(T, id::freeze))
      j.b.add_zhuangtai(T, {.zt_id = id::freeze, .huihe_sz = freeze_rounds, .atked_cs = 0});
  });
}

// The weakest living allies get a shield before the charge; one already shielded keeps its own.
void shield_weakest_then_charge(jineng_shifang& j) {
  auto& allies = j.allies;
  // Indices are sorted rather than units, because a unit's list position is its battle slot. Equal
  // hp keeps the lower slot first.
  std::vector<size_t> order(allies.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return allies[a].hp < allies[b].hp; });
  int32_t given = 0;
  for (size_t i : order) {
    if (given == shielded_allies) break;
    shuxing_obj& u = allies[i];
    if (u.hp <= 0) continue;
    // Counted before the shield check, so an ally already shielded uses up a place instead of
    // passing it to the next.
    ++given;
    if (!holds(u, id::shield))
      j.b.add_zhuangtai(u, {.zt_id = id::shield, .huihe_sz = timed_rounds, .sh = j.A.maxhp * shield_share});
  }
  j.strike(j.e_sz);
}

void strike_all_then_guard_self(jineng_shifang& j) {
  j.strike(j.e_sz);
  if (j.b.roll() > j.p) return;
  j.log() += j.N + "获得免伤2回合,";
  if (j.renew(j.A, {.zt_id = id::reduction, .huihe_sz = timed_rounds})) j.word(j.A, "免伤");
}

void heal_all_and_raise_attack(jineng_shifang& j) {
  battle& b = j.b;
  for (shuxing_obj& u : j.allies) {
    // A heal would lift a fallen unit above 0 hp and so bypass fuhuo and its no_revive check.
    if (u.hp <= 0) continue;
    // The caster's yishu scales the heal: c 1.5, attack 200 and yishu 20 give 1.5 * 200 * 1.2 =
    // 360.
    const float amount = j.c * j.A.atk * (1 + j.A.yishu / 100.f);
    j.log() += battle::zhenying_mingzi(u) + "回血<color=#3C72AE>" + lv::format_float(amount) + "</color>点,";
    u.hp += amount;
    b.xueliang_dis(u);
    b.text_pp(0, std::to_string(battle::jieduan(amount)), u.wid, 2);
    if (b.roll() <= j.p) {
      j.log() += "且增加攻击力,";
      j.renew(u, {.zt_id = id::attack_up, .huihe_sz = timed_rounds});
      j.word(u, "增加攻击");
    }
  }
}

void break_armour_of_all(jineng_shifang& j) {
  j.strike(j.e_sz, [&](shuxing_obj& T) {
    j.log() += battle::mingzi(T) + "被破甲2回合,";
    if (j.b.roll() <= j.p - T.dikang) j.renew(T, {.zt_id = id::armour_break, .huihe_sz = timed_rounds});
    j.word(T, "破甲");
  });
}

void strike_all(jineng_shifang& j) { j.strike(j.e_sz); }

// ---- Rules of the damage step for some skills' hits ---------------------------------------------

void cleave_by_target_hp(mingzhong& m) {
  const float extra = cleave_share[m.column()] * m.T.maxhp;
  // Raising sh puts the extra under the bonus, the reductions and a critical hit, like the base
  // damage. A share of 0.1 against maxhp 1000 adds 100.
  m.sh += battle::jieduan(extra);
  // Taken from the uncut extra, so reductions do not shrink the heal. Assigning is enough: f is
  // still 0 here, and the plague cost is subtracted in the next step.
  m.f = cleave_heal * extra;
}

void desperate_when_low(mingzhong& m) {
  const int32_t col = m.column();
  // Column 0 never gets the bonus. The hp share is read before this hit's plague cost or heal
  // changes it.
  if (col > 0 && m.A.hp / m.A.maxhp <= desperate_line[col]) m.e += desperate_bonus;
}

void execute_below_line(const shuxing_obj& A, shuxing_obj& T) {
  // Acts before the death-save check, so an executed foe can still be kept at 1 hp. With a line of
  // 0.2, a foe at 180 of 1000 hp (0.18) drops to 0.
  if (T.hp / T.maxhp <= execute_line[canshu::star_column(A.xingxing)]) T.hp = 0;
}

// By hero id.
constexpr jineng_hang kJineng[15] = {
    /*  0 */ {.shifang = stun_all},
    /*  1 */ {.shifang = block_revival_of_all},
    /*  2 */ {.shifang = sleep_all, .mingzhong = desperate_when_low},
    /*  3 */ {.shifang = execute_weakest, .zhihou = execute_below_line},
    /*  4 */ {.shifang = revive_or_heal},
    /*  5 */ {.shifang = imprison_all},
    /*  6 */ {.shifang = cleave_first, .mingzhong = cleave_by_target_hp},
    /*  7 */ {.shifang = strike_weakest_and_pursue},
    /*  8 */ {.shifang = plague_and_poison_all},
    /*  9 */ {.shifang = freeze_all},
    /* 10 */ {.shifang = shield_weakest_then_charge},
    /* 11 */ {.shifang = strike_all_then_guard_self},
    /* 12 */ {.shifang = heal_all_and_raise_attack},
    /* 13 */ {.shifang = break_armour_of_all},
    /* 14 */ {.shifang = strike_all},
};
constexpr jineng_hang kUnknown = {.shifang = strike_all};

}  // namespace

const jineng_hang& jineng_of(int32_t jid) {
  return jid >= 0 && jid < static_cast<int32_t>(std::size(kJineng)) ? kJineng[jid] : kUnknown;
}

bool jineng_shifang::renew(shuxing_obj& u, const zhuangtai& z) {
  if (const int32_t i = battle::return_id(u, z.zt_id); i >= 0) {
    // Only the count changes; sh, bfb and atked_cs stay as first put on. Badges show names, not
    // counts, so no redraw is needed.
    u.zhuangtai[i].huihe_sz = z.huihe_sz;
    return false;
  }
  b.add_zhuangtai(u, z);
  return true;
}

void battle::jineng_atk(int32_t sid, std::vector<int32_t> e_sz, int32_t /*wid*/) {
  shuxing_obj& A = (*subject_sz)[sid];
  // Tested against the catalogue, not the fifteen-row table: an id missing there still gets a
  // release, with c 0 and p -1.
  const bool known = A.jid >= 0 && A.jid < static_cast<int32_t>(globe::bat_jineng_sh.size());
  const int32_t col = canshu::star_column(A.xingxing);
  jineng_shifang j{.b = *this,
                   .allies = *subject_sz,
                   .foes = *target_sz,
                   .A = A,
                   .e_sz = e_sz,
                   .c = known ? globe::bat_jineng_sh[A.jid][col] : 0.f,
                   .p = known ? globe::bat_jineng_gl[A.jid][col] : -1,
                   .N = zhenying_mingzi(A)};
  rizhi_str += j.N + "释放了技能,";
  jineng_of(A.jid).shifang(j);

  // Cleared after the release, so energy added to the caster meanwhile is dropped as well.
  A.nl = 0;
  nengliang_dis(A);
  const bool named = A.jid >= 0 && A.jid < static_cast<int32_t>(globe::jineng_gouzao_sz.size()) &&
                     !globe::jineng_gouzao_sz[A.jid].jineng_name.empty();
  xingdong_jieshu(named ? globe::jineng_gouzao_sz[A.jid].jineng_name[0] : "");
}
