// The damage of one hit: base damage, everything that changes it, and what follows it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "battle/battle.h"
#include "catalogue/globe.h"
#include "engine/format.h"

namespace {

constexpr int32_t kDamageUp = 1, kDeathSave = 2, kSleep = 4, kReduction = 5, kPlague = 8,
                  kFreeze = 10, kShield = 11, kBleed = 14, kSilence = 15, kAttackUp = 12,
                  kArmourBreak = 13;

// Per star tier, as the normal-attack passives read them.
constexpr float kTrueDamage[3] = {0.1f, 0.15f, 0.2f};  // hero 0, of its own maxhp
constexpr float kBleedShare[3] = {0.1f, 0.15f, 0.2f};  // hero 1, of its attack
constexpr int32_t kSleepChance[3] = {20, 30, 40};
constexpr float kRoundGuard[3] = {0.03f, 0.05f, 0.08f};  // hero 3, per round
constexpr int32_t kCleanseChance[3] = {20, 30, 40};
constexpr float kOpening[3] = {0.2f, 0.6f, 0.8f};  // hero 5, round 1
constexpr float kBlade[3] = {0.2f, 0.2f, 0.3f};
constexpr int32_t kSilenceChance[3] = {30, 45, 60};
constexpr int32_t kFreezeChance[3] = {20, 25, 30};
constexpr int32_t kGuardChance[3] = {10, 20, 30};
constexpr int32_t kPlagueChance[3] = {30, 50, 75};
constexpr float kVolley[3] = {0.f, 0.1f, 0.2f};
constexpr float kLanceGuard[3] = {0.25f, 0.2f, 0.15f};
constexpr int32_t kLancePursuit[3] = {50, 60, 70};
constexpr float kSweepGuard[3] = {0.4f, 0.2f, 0.f};
constexpr int32_t kSweepChance[3] = {50, 60, 70};

// Statuses 12 and 13 as their catalogue texts promise: attack +10 %, defence -30 %.
constexpr float kAttackUpFactor = 1.1f;
constexpr float kArmourBreakFactor = 0.7f;

}  // namespace

int32_t battle::jieduan(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t battle::ret_sh(const shuxing_obj& sub, const shuxing_obj& tar, float add_sh) {
  const float atk = return_id(sub, kAttackUp) >= 0 ? sub.atk * kAttackUpFactor : sub.atk;
  const float tar_def = return_id(tar, kArmourBreak) >= 0 ? tar.def * kArmourBreakFactor : tar.def;
  const float sum = sub.def + tar_def;
  // Two defenceless units (a level-0 record) would divide by zero; such a hit does no harm.
  const float share = sum > 0 ? atk * sub.def / sum : 0.f;
  return jieduan(share + add_sh);
}

int32_t battle::return_zs(int32_t sh, shuxing_obj& A, shuxing_obj& T, int32_t sty) {
  const int32_t tier = xing_tier(A.xingxing);

  // A hit wakes the target.
  for (int32_t id : {kSleep, kFreeze}) {
    const int32_t i = return_id(T, id);
    if (i >= 0 && --T.zhuangtai[i].atked_cs <= 0) remove_zhuangtai(T, i);
  }

  float e = A.zengshang / 100.f;
  float g = return_id(T, kReduction) >= 0 ? 0.1f : 0.f;
  if (const int32_t i = return_id(A, kDamageUp); i >= 0) e += A.zhuangtai[i].bfb;

  float f = 0;
  if (sty == 1) {
    if (A.jid == 6) {
      const float k = A.xingxing < 5 ? 0.2f : A.xingxing <= 8 ? 0.4f : 0.6f;
      const float extra = k * T.maxhp;
      sh += jieduan(extra);
      f = 0.2f * extra;
    } else if (A.jid == 2) {
      const float r = A.hp / A.maxhp;
      if ((r <= 0.3f && A.xingxing >= 5) || (r <= 0.5f && A.xingxing >= 9)) e += 0.2f;
    }
  }

  if (const int32_t i = return_id(A, kPlague); i >= 0) {
    f -= A.zhuangtai[i].sh;
    if (--A.zhuangtai[i].huihe_sz < 1) remove_zhuangtai(A, i);
  }
  A.hp += f;
  if (A.hp >= A.maxhp) A.hp = A.maxhp;
  if (f > 0) text_pp(0, lv::format_float(f), A.wid, 2);
  if (f < 0) text_pp(0, lv::format_float(-f), A.wid, 0);

  if (globe::huihe_int <= 2) e += A.jixi / 100.f;

  if (sty == 0) {
    auto word = [&](shuxing_obj& u, const char* w) { text_pp(0, w, u.wid, 1); };
    switch (A.jid) {
      case 0:
        sh += jieduan(A.maxhp * kTrueDamage[tier]);
        break;
      case 1:
        if (return_id(T, kBleed) < 0) {
          add_zhuangtai(T, {.zt_id = kBleed, .huihe_sz = 2, .sh = A.atk * kBleedShare[tier]});
          word(T, "流血");
        }
        break;
      case 2:
        if (roll() <= kSleepChance[tier] - T.dikang + A.zhangkong && return_id(T, kSleep) < 0) {
          add_zhuangtai(T, {.zt_id = kSleep, .huihe_sz = 1, .atked_cs = 2});
          word(T, "睡眠");
        }
        break;
      case 3:
        g += kRoundGuard[tier] * static_cast<float>(globe::huihe_int + 1);
        break;
      case 4:
        if (roll() <= kCleanseChance[tier]) {
          const auto& bad = globe::list_zt_fumian_sz;
          std::erase_if(A.zhuangtai, [&](const zhuangtai& z) {
            return std::find(bad.begin(), bad.end(), z.zt_id) != bad.end();
          });
          zhuangtai_dis(A);
          word(A, "净化");
        }
        break;
      case 5:
        if (globe::huihe_int == 1) e += kOpening[tier];
        break;
      case 6:
        e += kBlade[tier];
        break;
      case 8:
        if (roll() <= kSilenceChance[tier] && return_id(T, kSilence) < 0) {
          add_zhuangtai(T, {.zt_id = kSilence, .huihe_sz = 1});
          word(T, "沉默");
        }
        break;
      case 9:
        if (roll() <= kFreezeChance[tier] && return_id(T, kFreeze) < 0) {
          add_zhuangtai(T, {.zt_id = kFreeze, .huihe_sz = 1, .atked_cs = 0});
          word(T, "冰冻");
        }
        break;
      case 10:
        if (roll() <= kGuardChance[tier] && return_id(A, kReduction) < 0) {
          add_zhuangtai(A, {.zt_id = kReduction, .huihe_sz = 2});
          word(A, "免伤");
        }
        break;
      case 11:
        if (roll() <= kPlagueChance[tier] && return_id(T, kPlague) < 0) {
          add_zhuangtai(T, {.zt_id = kPlague, .huihe_sz = 2, .sh = A.atk * 0.3f});
          word(T, "疫病");
        }
        break;
      case 12:
        e += kVolley[tier];
        break;
      case 13:
        g += kLanceGuard[tier];
        if (roll() <= kLancePursuit[tier]) globe::zhuiji_id_sz.push_back(A.wid);
        break;
      case 14:
        g += kSweepGuard[tier];
        if (roll() <= kSweepChance[tier]) e += 0.5f;
        break;
      default:
        break;
    }
  }

  const int32_t bonus = jieduan(static_cast<float>(sh) * e);
  g += 0.1f * static_cast<float>(return_id_sz(T, kReduction).size());
  if (globe::huihe_int <= 2) g += T.bati / 100.f;
  const int32_t total = sh + bonus;
  const float red = std::min(g + T.mianshang / 100.f, 0.9f);
  int32_t dmg = total - jieduan(red * static_cast<float>(total));

  if (roll() < A.cri) dmg *= 2;

  if (const int32_t i = return_id(T, kShield); i >= 0) {
    const float old = T.zhuangtai[i].sh;
    T.zhuangtai[i].sh -= static_cast<float>(dmg);
    if (T.zhuangtai[i].sh <= 0) remove_zhuangtai(T, i);
    dmg = std::max(dmg - jieduan(old), 0);
  }

  const float l = A.xixue / 100.f * static_cast<float>(dmg);
  A.hp += l;
  if (A.hp > A.maxhp) A.hp = A.maxhp;
  if (l > 0) text_pp(0, lv::format_float(l), A.wid, 3);
  return dmg;
}

float battle::return_jiesuanzhihou(shuxing_obj& A, shuxing_obj& T, int32_t sty) {
  if (sty == 1 && A.jid == 3) {
    const float line = A.xingxing < 5 ? 0.2f : A.xingxing <= 8 ? 0.25f : 0.3f;
    if (T.hp / T.maxhp <= line) T.hp = 0;
  }
  if (T.hp > 0) return T.hp;
  if (const int32_t i = return_id(T, kDeathSave); i >= 0) {
    if (jieduan(T.zhuangtai[i].bfb * 100) >= roll()) {
      if (--T.zhuangtai[i].huihe_sz < 1) remove_zhuangtai(T, i);
      return 1;
    }
  }
  return T.hp;
}
