// The normal-attack passives, one per hero: what each hero's normal attack adds to its hit.
// A passive runs inside the damage step (battle/shanghai.cpp) and may raise the base damage, the
// bonus e or the reduction g, or put a status on. A chance is rolled before the status is looked
// for, and a status already held is left as it is.

#include <algorithm>

#include "battle/mingzhong.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"

namespace {

namespace id = zhuangtai_id;
using namespace canshu;

bool holds(const shuxing_obj& u, int32_t zt) { return battle::return_id(u, zt) >= 0; }

// A chance to put status z on u, which a unit already holding one shrugs off; its word shows it.
void chance_to_put(mingzhong& m, int32_t chance, shuxing_obj& u, const zhuangtai& z, const char* word) {
  if (m.b.roll() <= chance && !holds(u, z.zt_id)) {
    m.b.add_zhuangtai(u, z);
    m.word(u, word);
  }
}

void true_damage_of_own_hp(mingzhong& m) { m.sh += battle::jieduan(m.A.maxhp * true_damage[m.tier()]); }

void bleed(mingzhong& m) {
  if (holds(m.T, id::bleed)) return;
  m.b.add_zhuangtai(m.T, {.zt_id = id::bleed, .huihe_sz = timed_rounds, .sh = m.A.atk * bleed_share[m.tier()]});
  m.word(m.T, "流血");
}

void lull_to_sleep(mingzhong& m) {
  chance_to_put(m, sleep_chance[m.tier()] - m.T.dikang + m.A.zhangkong, m.T,
                {.zt_id = id::sleep, .huihe_sz = sleep_rounds, .atked_cs = sleep_hits}, "睡眠");
}

// Lowers the hit; the longer the battle, the more.
void guard_growing_by_round(mingzhong& m) {
  m.g += round_guard[m.tier()] * static_cast<float>(m.b.zd.huihe_int + 1);
}

void cleanse_self(mingzhong& m) {
  if (m.b.roll() > cleanse_chance[m.tier()]) return;
  const auto& bad = globe::list_zt_fumian_sz;
  std::erase_if(m.A.zhuangtai,
                [&](const zhuangtai& z) { return std::find(bad.begin(), bad.end(), z.zt_id) != bad.end(); });
  m.b.zhuangtai_dis(m.A);
  m.word(m.A, "净化");
}

void opening_strike(mingzhong& m) {
  if (m.b.zd.huihe_int == 1) m.e += opening_bonus[m.tier()];
}

void keen_blade(mingzhong& m) { m.e += blade_bonus[m.tier()]; }

void none(mingzhong&) {}

void silence(mingzhong& m) {
  chance_to_put(m, silence_chance[m.tier()], m.T, {.zt_id = id::silence, .huihe_sz = silence_rounds}, "沉默");
}

void freeze(mingzhong& m) {
  chance_to_put(m, freeze_chance[m.tier()], m.T, {.zt_id = id::freeze, .huihe_sz = freeze_rounds, .atked_cs = 0},
                "冰冻");
}

void guard_self(mingzhong& m) {
  chance_to_put(m, guard_chance[m.tier()], m.A, {.zt_id = id::reduction, .huihe_sz = timed_rounds}, "免伤");
}

void plague(mingzhong& m) {
  chance_to_put(m, plague_chance[m.tier()], m.T,
                {.zt_id = id::plague, .huihe_sz = plague_charges, .sh = m.A.atk * plague_share}, "疫病");
}

void volley(mingzhong& m) { m.e += volley_bonus[m.tier()]; }

void guard_and_pursue(mingzhong& m) {
  m.g += lance_guard[m.tier()];
  if (m.b.roll() <= lance_pursuit[m.tier()]) m.b.zd.zhuiji_id_sz.push_back(m.A.wid);
}

void guard_and_chance_of_more(mingzhong& m) {
  m.g += sweep_guard[m.tier()];
  if (m.b.roll() <= sweep_chance[m.tier()]) m.e += sweep_bonus;
}

// By hero id.
constexpr pugong_beidong kBeidong[15] = {
    /*  0 */ true_damage_of_own_hp,
    /*  1 */ bleed,
    /*  2 */ lull_to_sleep,
    /*  3 */ guard_growing_by_round,
    /*  4 */ cleanse_self,
    /*  5 */ opening_strike,
    /*  6 */ keen_blade,
    /*  7 */ none,  // hero 7 pursues its allies' attacks instead (the turn loop)
    /*  8 */ silence,
    /*  9 */ freeze,
    /* 10 */ guard_self,
    /* 11 */ plague,
    /* 12 */ volley,
    /* 13 */ guard_and_pursue,
    /* 14 */ guard_and_chance_of_more,
};

}  // namespace

pugong_beidong pugong_beidong_of(int32_t jid) {
  return jid >= 0 && jid < static_cast<int32_t>(std::size(kBeidong)) ? kBeidong[jid] : none;
}
