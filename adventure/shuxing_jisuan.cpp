// Hero stat computation: level growth, inscriptions, emblems, level and star bonuses, the
// fourth skill and the class, applied in that order in single precision.

#include "adventure/shuxing_jisuan.h"

#include <algorithm>
#include <array>

#include "catalogue/globe.h"
#include "core/record_rules.h"
#include "engine/log.h"
#include "shell/zhuye.h"

namespace {

constexpr int32_t kEmblemSockets = 4;

// The bonus field each emblem skill kind raises.
constexpr int32_t shuxing_obj::*kEmblemField[10] = {
    &shuxing_obj::zengshang, &shuxing_obj::cri,      &shuxing_obj::dikang,    &shuxing_obj::huichun,
    &shuxing_obj::yishu,     &shuxing_obj::chuanjia, &shuxing_obj::zhangkong, &shuxing_obj::bati,
    &shuxing_obj::jixi,      &shuxing_obj::xixue,
};

// The bonus field each hero's fourth skill adds to, by jid.
constexpr int32_t shuxing_obj::*kFourthField[15] = {
    &shuxing_obj::zengshang, &shuxing_obj::jixi,      &shuxing_obj::zhangkong, &shuxing_obj::xixue,
    &shuxing_obj::yishu,     &shuxing_obj::jixi,      &shuxing_obj::xixue,     &shuxing_obj::cri,
    &shuxing_obj::zhangkong, &shuxing_obj::zengshang, &shuxing_obj::mianshang, &shuxing_obj::huichun,
    &shuxing_obj::yishu,     &shuxing_obj::cri,       &shuxing_obj::zengshang,
};

}  // namespace

shuxing_obj shuxing_jisuan(const juese& jobj, int32_t sty, const nongtian_data& nongtian_sz,
                           const zhuangbei_data& zhuangbei_data) {
  // A level past anything play reaches (a hand-edited save) fights as the highest one, so no
  // product below can overflow and the battle stays meaningful.
  const int32_t L = std::clamp(jobj.level, 0, kDengjiDing);
  const int32_t g = jobj.xingxing;
  const int32_t juexing = std::clamp(jobj.juexing, 0, kJuexingDing);
  const bool known = jobj.jid >= 0 && jobj.jid < static_cast<int32_t>(globe::zhiye_sz.size());
  if (!known) lv::log::error("hero stats: unknown hero id " + std::to_string(jobj.jid) + ", no hero bonuses given");

  shuxing_obj o;
  o.zhiye = known ? globe::zhiye_sz[jobj.jid] : 0;
  std::array<int32_t, 4> F{};
  std::array<float, 4> P{};
  const auto& X = globe::xishu;

  if (sty == 0) {
    const auto& M = globe::mingwen_xx_sx;
    for (size_t k = 0; k < nongtian_sz.mingwen.size(); ++k) {
      const int32_t m = std::clamp(nongtian_sz.mingwen[k], 0, static_cast<int32_t>(M.size()) - 1);
      if (m == 0) continue;
      for (int32_t s : globe::mingwen_sx_fl[k]) F[s] += (X[s] * M[m]) / 2;
    }

    // Awakening adds flat attack and hit points beside the inscriptions.
    F[0] += juexing * X[0] * 10;
    F[2] += juexing * X[2] * 10;

    for (int32_t i = 0; i < kEmblemSockets; ++i) {
      const auto& zb = zhuangbei_data.zb_sz;
      auto it = std::find_if(zb.begin(), zb.end(),
                             [&](const zhuangbei& z) {
                               return int64_t{z.shiyong} == int64_t{jobj.id} + int64_t{i} * kJueseIdShangxian;
                             });
      if (it == zb.end()) continue;
      P[0] += static_cast<float>(it->pinzhi * 2 + 4);
      P[2] += static_cast<float>(it->pinzhi * 2 + 4);
      for (int32_t c : it->jinneng) {
        const int32_t kind = c % 10, grade = c / 10;
        if (c < 0 || grade >= static_cast<int32_t>(globe::wenyao_bfb_sz[0].size())) continue;
        int32_t& field = o.*kEmblemField[kind];
        field = std::max(field, globe::wenyao_bfb_sz[kind][grade]);
      }
    }
    // After the emblems' skills, which only raise a floor, so awakening always adds.
    o.zengshang += juexing / 5;
  }

  o.level = L;
  o.atk = static_cast<float>(F[0] + L * X[0]);
  o.atk_jc = o.atk;
  o.def = static_cast<float>(F[1] + L * X[1]);
  o.hp = static_cast<float>(F[2] + L * X[2]);
  o.hp_jc = o.hp;
  o.sudu = static_cast<float>(F[3] + L * X[3]);
  o.nl = 50;
  o.jid = jobj.jid;
  o.xingxing = g;

  // Computed in single precision, so the 15 and 30 are 15.000001 and 30.000002.
  const float fifteen = 0.15f * 100;
  const float thirty = 0.3f * 100;
  if (L >= 61) {
    P[0] += 10;
    P[1] += fifteen;
  }
  if (g >= 7) {
    P[0] += fifteen;
    P[1] += 20;
    if (g >= 11) {
      P[0] += 20;
      P[1] += thirty;
    }
  }

  const int32_t t = g >= 12 ? 2 : g >= 8 ? 1 : L >= 100 ? 0 : -1;
  if (t >= 0 && known) o.*kFourthField[jobj.jid] += globe::bat_jineng_gl4[jobj.jid][t];

  switch (known ? o.zhiye : -1) {
    case 0: P[0] += 10; break;
    case 1: o.nl += 30; break;
    case 2: P[3] += 20; break;
    case 3: P[2] += 10; break;
    case 4: o.zhangkong += 10; break;
    default: break;
  }

  o.atk = o.atk + o.atk * (P[0] / 100);
  o.def = o.def + o.def * (P[1] / 100);
  o.hp = o.hp + o.hp * (P[2] / 100);
  o.maxhp = o.hp;
  o.sudu = o.sudu + o.sudu * (P[3] / 100);
  return o;
}

int32_t leveltoxingxing(int32_t sz) {
  const auto& caps = globe::shengxing_int;
  for (size_t i = 0; i < caps.size(); ++i)
    if (caps[i] >= sz) return std::min<int32_t>(static_cast<int32_t>(i), 9) + 4;
  return 4;
}

shuxing_obj zhuye::shuxing_jisuan(const juese& jobj, int32_t sty) const {
  return ::shuxing_jisuan(jobj, sty, nongtian_sz, zhuangbei_data);
}

int32_t zhuye::leveltoxingxing(int32_t sz) { return ::leveltoxingxing(sz); }
