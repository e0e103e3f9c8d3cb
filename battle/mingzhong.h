#pragma once
// What the damage step, the normal-attack passives and the skills share: one hit being resolved,
// one skill being released, and the two fifteen-row tables by hero id that hold the rules of each
// hero (battle/pugong_beidong.cpp, battle/jineng_atk.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/canshu.h"

// One hit on its way through return_zs. Percent-like parts are shares (0.1 is 10 %).
struct mingzhong {
  battle& b;
  shuxing_obj& A;   // attacker
  shuxing_obj& T;   // target
  int32_t sty;      // 0 normal attack, 1 skill
  int32_t sh;       // damage before bonus and reduction; some rules raise it
  float e = 0;      // damage bonus
  float g = 0;      // reduction
  float f = 0;      // hp the hit gives the attacker (negative: costs it)
  int32_t dmg = 0;  // the final damage, once the bonus and reduction are applied

  int32_t tier() const { return canshu::xing_tier(A.xingxing); }
  int32_t column() const { return canshu::star_column(A.xingxing); }
  bool first_rounds() const;
  void word(const shuxing_obj& u, const std::string& w) { b.text_pp(0, w, u.wid, 1); }
};

// The normal-attack passive of hero jid; heroes without one, and unknown ids, get a rule that
// does nothing.
using pugong_beidong = void (*)(mingzhong&);
pugong_beidong pugong_beidong_of(int32_t jid);

// One skill being released by A on its side `allies` against `foes`.
struct jineng_shifang {
  battle& b;
  std::vector<shuxing_obj>& allies;
  std::vector<shuxing_obj>& foes;
  shuxing_obj& A;
  const std::vector<int32_t>& e_sz;  // living foes, ascending
  float c;    // coefficient of the caster's column
  int32_t p;  // chance (or heal percentage) of the caster's column; -1 where unused
  std::string N;  // the caster's name in the log's green

  // Each foe of `which` in turn takes a skill hit and then `effect`, also when the hit killed it.
  template <class Effect>
  void strike(const std::vector<int32_t>& which, Effect effect) {
    for (int32_t idx : which) {
      shuxing_obj& T = foes[idx];
      b.daji(A, T, c, 1);
      effect(T);
    }
  }
  void strike(const std::vector<int32_t>& which) {
    strike(which, [](shuxing_obj&) {});
  }
  // A control roll counts the target's own control, not the caster's.
  int32_t control(const shuxing_obj& T) const { return p + T.zhangkong - T.dikang; }
  // A status the skill puts on, or whose count it renews when the unit already holds one (which
  // keeps everything else as it was). Whether the status is new.
  bool renew(shuxing_obj& u, const zhuangtai& z);
  void word(const shuxing_obj& u, const std::string& w) { b.text_pp(0, w, u.wid, 1); }
  std::string& log() { return b.rizhi_str; }
};

// A hero's skill: the release, and the two places of the damage step where its hits differ.
struct jineng_hang {
  void (*shifang)(jineng_shifang&);
  void (*mingzhong)(::mingzhong&) = nullptr;                   // inside return_zs, before the plague
  void (*zhihou)(const shuxing_obj& A, shuxing_obj& T) = nullptr;  // after the damage was taken
};
// The skill of hero jid; an unknown id strikes every living foe and does nothing else.
const jineng_hang& jineng_of(int32_t jid);
