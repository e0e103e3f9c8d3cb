// The damage of one hit: base damage, everything that changes it, and what follows it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "battle/battle.h"
#include "battle/mingzhong.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "engine/format.h"

namespace {

namespace id = zhuangtai_id;
using namespace canshu;

// A hit wakes the target.
void jiaoxing(mingzhong& m) {
  for (int32_t zt : {id::sleep, id::freeze}) {
    const int32_t i = battle::return_id(m.T, zt);
    if (i >= 0 && --m.T.zhuangtai[i].atked_cs <= 0) m.b.remove_zhuangtai(m.T, i);
  }
}

void qishi(mingzhong& m) {
  m.e = m.A.zengshang / 100.f;
  m.g = battle::return_id(m.T, id::reduction) >= 0 ? reduction_each : 0.f;
  if (const int32_t i = battle::return_id(m.A, id::damage_up); i >= 0) m.e += m.A.zhuangtai[i].bfb;
}

void jineng_mingzhong(mingzhong& m) {
  if (m.sty != 1) return;
  if (const auto rule = jineng_of(m.A.jid).mingzhong) rule(m);
}

// The attacker's own hp: what its skill gave it, less what its plague costs.
void zishen(mingzhong& m) {
  shuxing_obj& A = m.A;
  if (const int32_t i = battle::return_id(A, id::plague); i >= 0) {
    m.f -= A.zhuangtai[i].sh;
    if (--A.zhuangtai[i].huihe_sz < 1) m.b.remove_zhuangtai(A, i);
  }
  A.hp += m.f;
  if (A.hp >= A.maxhp) A.hp = A.maxhp;
  if (m.f > 0) m.b.text_pp(0, lv::format_float(m.f), A.wid, 2);
  if (m.f < 0) m.b.text_pp(0, lv::format_float(-m.f), A.wid, 0);
}

void jixi(mingzhong& m) {
  if (m.first_rounds()) m.e += m.A.jixi / 100.f;
}

void beidong(mingzhong& m) {
  if (m.sty == 0) pugong_beidong_of(m.A.jid)(m);
}

void jiesuan_shanghai(mingzhong& m) {
  const int32_t bonus = battle::jieduan(static_cast<float>(m.sh) * m.e);
  m.g += reduction_each * static_cast<float>(battle::return_id_sz(m.T, id::reduction).size());
  if (m.first_rounds()) m.g += m.T.bati / 100.f;
  const int32_t total = m.sh + bonus;
  const float red = std::min(m.g + m.T.mianshang / 100.f, reduction_cap);
  m.dmg = total - battle::jieduan(red * static_cast<float>(total));
}

void baoji(mingzhong& m) {
  if (m.b.roll() < m.A.cri) m.dmg *= 2;
}

void hudun(mingzhong& m) {
  shuxing_obj& T = m.T;
  const int32_t i = battle::return_id(T, id::shield);
  if (i < 0) return;
  const float old = T.zhuangtai[i].sh;
  T.zhuangtai[i].sh -= static_cast<float>(m.dmg);
  if (T.zhuangtai[i].sh <= 0) m.b.remove_zhuangtai(T, i);
  m.dmg = std::max(m.dmg - battle::jieduan(old), 0);
}

void xixue(mingzhong& m) {
  shuxing_obj& A = m.A;
  const float l = A.xixue / 100.f * static_cast<float>(m.dmg);
  A.hp += l;
  if (A.hp > A.maxhp) A.hp = A.maxhp;
  if (l > 0) m.b.text_pp(0, lv::format_float(l), A.wid, 3);
}

// The damage step, in the order its parts act: later parts see what earlier ones changed, and
// the draws fall in this order.
constexpr void (*kBuzhou[])(mingzhong&) = {
    jiaoxing,          // wake-ups
    qishi,             // bonus and reduction to start from
    jineng_mingzhong,  // the skill's own rule for its hits
    zishen,            // plague and self-heal on the attacker
    jixi,              // first-round bonus
    beidong,           // the normal-attack passive
    jiesuan_shanghai,  // bonus, reductions, first-round guard, the cap
    baoji,             // critical hit
    hudun,             // shield
    xixue,             // lifesteal
};

}  // namespace

bool mingzhong::first_rounds() const { return b.zd.huihe_int <= canshu::first_rounds; }

int32_t battle::jieduan(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t battle::ret_sh(const shuxing_obj& sub, const shuxing_obj& tar, float add_sh) {
  const float atk = return_id(sub, id::attack_up) >= 0 ? sub.atk * attack_up_factor : sub.atk;
  const float tar_def = return_id(tar, id::armour_break) >= 0 ? tar.def * armour_break_factor : tar.def;
  const float sum = sub.def + tar_def;
  // Two defenceless units (a level-0 record) would divide by zero; such a hit does no harm.
  const float share = sum > 0 ? atk * sub.def / sum : 0.f;
  return jieduan(share + add_sh);
}

int32_t battle::return_zs(int32_t sh, shuxing_obj& A, shuxing_obj& T, int32_t sty) {
  mingzhong m{.b = *this, .A = A, .T = T, .sty = sty, .sh = sh};
  for (auto step : kBuzhou) step(m);
  return m.dmg;
}

float battle::return_jiesuanzhihou(shuxing_obj& A, shuxing_obj& T, int32_t sty) {
  if (sty == 1)
    if (const auto rule = jineng_of(A.jid).zhihou) rule(A, T);
  if (T.hp > 0) return T.hp;
  if (const int32_t i = return_id(T, id::death_save); i >= 0) {
    if (jieduan(T.zhuangtai[i].bfb * 100) >= roll()) {
      if (--T.zhuangtai[i].huihe_sz < 1) remove_zhuangtai(T, i);
      return 1;
    }
  }
  return T.hp;
}
