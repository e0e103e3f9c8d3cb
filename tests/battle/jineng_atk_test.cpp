/*
 * Casts the skills of heroes 0 to 14 on a small battle screen and checks what each cast does to
 * units, log and floating words. The cases are rows of a table. For each row, run builds a new
 * BattleScreen from the row's seed, sets common starting values, lets the row's setup change them
 * and casts from slot 0. It then checks what holds for every skill and hands over to the row's own
 * check. Log and floating words are read from dangqian_zhandou and zhandou_kongjian, not from the
 * screen object, so they must be read after the cast.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/battle_fixture.h"
#include "battle/zhandou.h"

namespace {

// The caster in slot 0 (atk 100, def 10, maxhp 1000), allies in slots 1 and 2, foes in slots
// 6, 7, 8 with hp 1000, 500 and 800 of 1000 (def 10).
struct Skill {
  const char* what;
  // xingxing counts from zero: 5 is a hero with 6 stars. The rows for hero 4 use 0, 5 and 9 to
  // reach the three star columns of the balance tables.
  int jid, xingxing;
  uint64_t seed;
  // May be null, in which case the common starting values stand. check is called without such a
  // test, so each row must supply one.
  std::function<void(BattleScreen&)> setup;
  std::function<void(BattleScreen&)> check;
};

// Counts occurrences that do not overlap. part must not be empty, because the search moves on by
// its length and would otherwise stay on one spot for ever.
int count(const std::string& s, const std::string& part) {
  int n = 0;
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
  return n;
}
std::string log_line() { return dangqian_zhandou().bat_rizhi_sz.back(); }
// Compares the whole text, so a combined word such as "疫病&中毒" counts once and is not found under
// either half.
int shown(const std::string& w) {
  return static_cast<int>(std::count_if(zhandou_kongjian().list_battle_text.begin(), zhandou_kongjian().list_battle_text.end(),
                                        [&](lv::Control* t) { return t->text == w; }));
}
bool holds(BattleScreen& f, int slot, int id) { return battle::return_id(f.unit(slot), id) >= 0; }
// The unit must carry the status: return_id gives a negative index when it does not, and that
// index is used here as it is. Ask holds first where absence is possible. The reference lasts only
// until the unit's status list changes.
const zhuangtai& status(BattleScreen& f, int slot, int id) {
  return f.unit(slot).zhuangtai[battle::return_id(f.unit(slot), id)];
}
void all_foes(BattleScreen& f, const std::function<void(shuxing_obj&)>& fn) {
  for (int s : {6, 7, 8}) fn(f.unit(s));
}

void run(const Skill& k) {
  BattleScreen f(k.seed);
  f.start({danwei_of(k.jid, 100, 10, 1000, 10, k.xingxing), danwei_of(7, 100, 10, 1000, 9),
           danwei_of(7, 100, 10, 1000, 8)},
          {danwei_of(7, 100, 10, 1000, 5), danwei_of(7, 100, 10, 1000, 5), danwei_of(7, 100, 10, 1000, 5)});
  f.unit(7).hp = 500;
  f.unit(8).hp = 800;
  f.unit(0).nl = 100;
  // shanghai_test.cpp shows jixi and bati having no effect in round 3, so neither can shift the
  // damage figures below.
  dangqian_zhandou().huihe_int = 3;
  // Runs after the defaults, so that a row can override hp, nl or the round.
  if (k.setup) k.setup(f);
  f.acting(0);
  f.b.jineng_atk(0, f.foes(), 0);
  // Adds the row's label to any failure reported from here to the end of the function, including
  // those inside check.
  SCOPED_TRACE(k.what);
  EXPECT_FLOAT_EQ(f.unit(0).nl, 0);
  EXPECT_EQ(f.view(0)->image_child(6)->fill, 0);
  EXPECT_EQ(zhandou_kongjian().jineng_name->text, globe::jineng_gouzao_sz[k.jid].jineng_name[0]);
  EXPECT_NE(log_line().find("<color=#6AE036>" + globe::juese_gouzao_sz[k.jid].name + "</color>释放了技能,"),
            std::string::npos);
  k.check(f);
}

// For rows that need no particular roll. Several of them push a chance to one end through dikang
// or zhangkong, so that the draw cannot decide the result.
const uint64_t kAny = 1;

const Skill kSkills[] = {
    {"0: stun rolls with the target's own control", 0, 0, kAny,
     [](BattleScreen& f) { all_foes(f, [](auto& u) { u.zhangkong = 70; }); },
     [](BattleScreen& f) {
       // The skill's text gives a 30 % chance, and the 70 set on each target brings it to 100.
       for (int s : {6, 7, 8}) EXPECT_TRUE(holds(f, s, 0)) << s;
       EXPECT_EQ(count(log_line(), "被眩晕一个回合,"), 3);
       EXPECT_EQ(shown("眩晕"), 3);
       for (int s : {6, 7, 8}) EXPECT_FLOAT_EQ(f.unit(s).nl, 15) << s;
     }},
    {"0: the caster's control does not count", 0, 0, kAny,
     [](BattleScreen& f) {
       // If the caster's value were added, 1000 would swamp the resistance of 30. As it is not, 30
       // % less 30 leaves nothing and no foe is stunned.
       f.unit(0).zhangkong = 1000;
       all_foes(f, [](auto& u) { u.dikang = 30; });
     },
     [](BattleScreen& f) {
       for (int s : {6, 7, 8}) EXPECT_FALSE(holds(f, s, 0)) << s;
     }},
    {"1: revival block, renewed to 4", 1, 0, kAny,
     [](BattleScreen& f) {
       all_foes(f, [](auto& u) { u.dikang = -100; });
       // Slot 6 already holds the status with one round left. It must go to 4 rounds in place,
       // without a second entry, and the word floats only for the two foes that gain it anew,
       // while the log names all three.
       f.unit(6).zhuangtai.push_back({.zt_id = 3, .huihe_sz = 1});
     },
     [](BattleScreen& f) {
       for (int s : {6, 7, 8}) EXPECT_EQ(status(f, s, 3).huihe_sz, 4) << s;
       EXPECT_EQ(f.unit(6).zhuangtai.size(), 1u);
       EXPECT_EQ(shown("灭杀"), 2);
       EXPECT_EQ(count(log_line(), "被灭杀四个回合,"), 3);
     }},
    {"2: sleep", 2, 0, kAny, [](BattleScreen& f) { all_foes(f, [](auto& u) { u.zhangkong = 60; }); },
     [](BattleScreen& f) {
       for (int s : {6, 7, 8}) EXPECT_EQ(status(f, s, 4).atked_cs, 2) << s;
     }},
    {"3: the lowest foe, executed", 3, 0, kAny, [](BattleScreen& f) { f.unit(7).hp = 240; },
     [](BattleScreen& f) {
       EXPECT_FLOAT_EQ(f.unit(7).hp, 0);  // 240 - 52 leaves 18.8 %
       EXPECT_FLOAT_EQ(f.unit(6).hp, 1000);
       EXPECT_FLOAT_EQ(f.unit(8).hp, 800);
       EXPECT_EQ(f.view(7)->behaviour<jianyin2>()->js, 1);
     }},
    {"4: revives the first dead ally without a block", 4, 0, kAny,
     [](BattleScreen& f) {
       f.unit(1).hp = 0;
       // The block makes the skill pass over slot 1, though it is the first dead ally, and revive
       // slot 2.
       f.unit(1).zhuangtai.push_back({.zt_id = 3, .huihe_sz = 2});
       f.unit(2).hp = -5;
     },
     [](BattleScreen& f) {
       EXPECT_FLOAT_EQ(f.unit(1).hp, 0);
       // Attack 100 times the 1.7 in bat_jineng_sh[4][0]. The earlier -5 is replaced and not added
       // to.
       EXPECT_FLOAT_EQ(f.unit(2).hp, 170);
       EXPECT_EQ(f.b.geqian, 30);
       EXPECT_NE(log_line().find("成功复活一个单位."), std::string::npos);
       EXPECT_FLOAT_EQ(f.unit(6).hp, 1000);  // no damage
     }},
    {"4: heals the lowest ally, beyond maxhp", 4, 0, kAny,
     [](BattleScreen& f) {
       f.unit(1).hp = 990;
       f.unit(2).hp = 995;
     },
     [](BattleScreen& f) {
       // 242 is bat_jineng_gl[4][0], here taken at attack 100. The result of 1232 stands above
       // maxhp, unlike lifesteal, which stops there.
       EXPECT_FLOAT_EQ(f.unit(1).hp, 990 + 242);
       EXPECT_FALSE(holds(f, 1, 5));
       EXPECT_NE(log_line().find("给队友加血,"), std::string::npos);
     }},
    {"4: from 6 stars the healed ally is also guarded", 4, 5, kAny, [](BattleScreen& f) { f.unit(2).hp = 10; },
     [](BattleScreen& f) {
       EXPECT_FLOAT_EQ(f.unit(2).hp, 10 + 291);
       EXPECT_EQ(status(f, 2, 5).huihe_sz, 2);
       EXPECT_NE(log_line().find("且增加2回合免伤,"), std::string::npos);
     }},
    {"4: star column 2", 4, 9, kAny, [](BattleScreen& f) { f.unit(2).hp = 10; },
     [](BattleScreen& f) { EXPECT_FLOAT_EQ(f.unit(2).hp, 10 + 339); }},
    {"5: imprison", 5, 0, kAny, [](BattleScreen& f) { all_foes(f, [](auto& u) { u.zhangkong = 90; }); },
     [](BattleScreen& f) {
       for (int s : {6, 7, 8}) EXPECT_EQ(status(f, s, 6).huihe_sz, 1) << s;
     }},
    {"6: first foe only, share of its maxhp, a fifth back as life", 6, 0, kAny,
     [](BattleScreen& f) { f.unit(0).hp = 500; },
     [](BattleScreen& f) {
       // The caster's gain of 40 is a fifth of 200, not of the full 252 that the foe loses.
       EXPECT_FLOAT_EQ(f.unit(6).hp, 1000 - 252);
       EXPECT_FLOAT_EQ(f.unit(7).hp, 500);
       EXPECT_FLOAT_EQ(f.unit(0).hp, 540);
     }},
    {"7: lowest foe, then its own pursuit", 7, 9, seed_rolling(true, 1), nullptr,
     [](BattleScreen& f) {
       // Slot 7 has lost the skill's hit and no more: the pursuit is only queued, as the caster's
       // slot 0 in zhuiji_id_sz.
       EXPECT_FLOAT_EQ(f.unit(7).hp, 500 - 53);
       EXPECT_FLOAT_EQ(f.unit(6).hp, 1000);
       EXPECT_EQ(dangqian_zhandou().zhuiji_id_sz, std::vector<int32_t>{0});
       EXPECT_NE(log_line().find("追加一次普攻,"), std::string::npos);
     }},
    {"7: no pursuit on a failed roll", 7, 9, seed_rolling(false, 1), nullptr,
     [](BattleScreen&) { EXPECT_TRUE(dangqian_zhandou().zhuiji_id_sz.empty()); }},
    {"8: plague and poison renewed, amounts kept", 8, 0, kAny,
     [](BattleScreen& f) {
       all_foes(f, [](auto& u) { u.dikang = -100; });
       f.unit(6).zhuangtai = {{.zt_id = 8, .huihe_sz = 1, .sh = 5}, {.zt_id = 9, .huihe_sz = 1, .sh = 7}};
     },
     [](BattleScreen& f) {
       EXPECT_EQ(status(f, 6, 8).huihe_sz, 2);
       EXPECT_FLOAT_EQ(status(f, 6, 8).sh, 5);
       EXPECT_EQ(status(f, 6, 9).huihe_sz, 2);
       EXPECT_FLOAT_EQ(status(f, 6, 9).sh, 7);
       EXPECT_FLOAT_EQ(status(f, 7, 8).sh, 30);
       EXPECT_FLOAT_EQ(status(f, 7, 9).sh, 20);
       EXPECT_EQ(shown("疫病&中毒"), 3);
     }},
    {"9: log and word even when the freeze fails", 9, 0, kAny,
     [](BattleScreen& f) { all_foes(f, [](auto& u) { u.dikang = 100; }); },
     [](BattleScreen& f) {
       for (int s : {6, 7, 8}) EXPECT_FALSE(holds(f, s, 10)) << s;
       EXPECT_EQ(count(log_line(), "被冰冻一个回合,"), 3);
       EXPECT_EQ(shown("冰冻"), 3);
     }},
    {"10: shields the two lowest living allies first", 10, 0, kAny,
     [](BattleScreen& f) {
       f.unit(1).hp = 0;
       f.unit(2).hp = 300;
       // A shield of 7 already in place keeps its amount. Slot 2 still uses up one of the two
       // picks, and with slot 1 dead the other goes to the caster at full hp.
       f.unit(2).zhuangtai.push_back({.zt_id = 11, .huihe_sz = 1, .sh = 7});
     },
     [](BattleScreen& f) {
       EXPECT_FLOAT_EQ(status(f, 0, 11).sh, 100);
       EXPECT_EQ(status(f, 0, 11).huihe_sz, 2);
       EXPECT_FALSE(holds(f, 1, 11));
       EXPECT_FLOAT_EQ(status(f, 2, 11).sh, 7);
       for (int s : {6, 7, 8}) EXPECT_LT(f.unit(s).hp, 1000) << s;
     }},
    {"10: no third shield", 10, 0, kAny, [](BattleScreen& f) { f.unit(1).hp = 600; f.unit(2).hp = 300; },
     [](BattleScreen& f) {
       EXPECT_FALSE(holds(f, 0, 11));
       EXPECT_TRUE(holds(f, 1, 11));
       EXPECT_TRUE(holds(f, 2, 11));
     }},
    {"11: guards itself", 11, 9, seed_rolling(true, 3), nullptr,
     [](BattleScreen& f) {
       EXPECT_EQ(status(f, 0, 5).huihe_sz, 2);
       EXPECT_NE(log_line().find("获得免伤2回合,"), std::string::npos);
     }},
    {"12: heals every living ally with its healing bonus, attack-up at 100 %", 12, 9, kAny,
     [](BattleScreen& f) {
       f.unit(0).yishu = 50;
       f.unit(1).hp = 0;
       f.unit(2).hp = 300;
     },
     [](BattleScreen& f) {
       // Attack 100 times 1.52, from bat_jineng_sh[12][2], is 152, and yishu 50 raises that by
       // half to 228.
       EXPECT_FLOAT_EQ(f.unit(0).hp, 1000 + 228);
       EXPECT_FLOAT_EQ(f.unit(1).hp, 0);
       EXPECT_FLOAT_EQ(f.unit(2).hp, 300 + 228);
       EXPECT_TRUE(holds(f, 0, 12));
       EXPECT_FALSE(holds(f, 1, 12));
       EXPECT_TRUE(holds(f, 2, 12));
       EXPECT_NE(log_line().find("<color=#6AE036>安妮</color>回血<color=#3C72AE>228</color>点,且增加攻击力,"),
                 std::string::npos);
       EXPECT_FLOAT_EQ(f.unit(6).hp, 1000);
     }},
    {"13: armour-break, the word shown either way", 13, 0, kAny,
     [](BattleScreen& f) {
       f.unit(6).dikang = -100;
       f.unit(7).dikang = 100;
       f.unit(8).dikang = 100;
     },
     [](BattleScreen& f) {
       EXPECT_EQ(status(f, 6, 13).huihe_sz, 2);
       EXPECT_FALSE(holds(f, 7, 13));
       EXPECT_EQ(shown("破甲"), 3);
     }},
    {"14: every foe", 14, 0, kAny, nullptr,
     [](BattleScreen& f) {
       // The base is 100 * 10 / 20 = 50. The skill's coefficient is added to it flat and the
       // fraction is dropped, so it leaves no mark here.
       EXPECT_FLOAT_EQ(f.unit(6).hp, 1000 - 50);
       EXPECT_FLOAT_EQ(f.unit(7).hp, 500 - 50);
       EXPECT_FLOAT_EQ(f.unit(8).hp, 800 - 50);
     }},
};

// The checks do not abort, so a failing row does not keep the later ones from running.
TEST(Skills, EachHero) {
  for (const Skill& k : kSkills) run(k);
}

}  // namespace
