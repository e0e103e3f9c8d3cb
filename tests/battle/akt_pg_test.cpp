/*
 * Runs the normal attack, akt_pg, against expected numbers. The kPassives table gives one row per
 * situation; run() builds a fresh one-against-three battle for a row, applies its round and setup,
 * attacks once and lets the row's check look at lost hp, statuses, the shown word or the pursuit
 * queue. A separate test follows one plain attack through energy, bars, log and banner, then
 * repeats it as a pursuit.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/battle_fixture.h"
#include "battle/zhandou.h"

namespace {

enum class Roll { Low, High };  // the passive's roll, the first draw of the attack

// One table row. setup may be null, but check is called unconditionally and must be set. The
// number at the start of what is the jid of the attacker.
struct Passive {
  const char* what;
  int jid, xingxing;
  Roll roll;
  int round;
  std::function<void(BattleScreen&)> setup;
  std::function<void(BattleScreen&)> check;
};

// Hero A (slot 0: atk 100, def 10, maxhp 1000) attacks three foes (def 10): a base hit of 50.
void run(const Passive& p) {
  // The seed is fixed when the battle is created. As the passive's roll is the first draw, a new
  // draw placed before it in the attack would shift the outcome of the rows that depend on it.
  BattleScreen f(seed_rolling(p.roll == Roll::Low));
  shuxing_obj a = danwei_of(p.jid, 100, 10, 1000, 10, p.xingxing);
  f.start({a}, {danwei_of(7, 100, 10, 1000, 5), danwei_of(7, 100, 10, 1000, 5), danwei_of(7, 100, 10, 1000, 5)});
  // Set before the attack because some results depend on it: passive 3 deals 47 in round 1 and 43
  // in round 4.
  dangqian_zhandou().huihe_int = p.round;
  if (p.setup) p.setup(f);
  f.acting(0);
  f.b.akt_pg(0, f.foes(), 0);
  // Adds the row's label to failure messages, which otherwise would not tell which row was
  // running.
  SCOPED_TRACE(p.what);
  p.check(f);
}

// Counts from the 1000 maxhp that run() gives to every unit, so it holds for slot 0 as well as for
// the foes in slots 6 to 8.
float lost(BattleScreen& f, int slot) { return 1000 - f.unit(slot).hp; }
// return_id gives a position in the unit's statuses, and a negative value stands for absent.
bool holds(BattleScreen& f, int slot, int id) { return battle::return_id(f.unit(slot), id) >= 0; }
std::string word_shown(int i) { return zhandou_kongjian().list_battle_text[i]->text; }

// Expected damage builds on the base hit of 50. In the first row 10 % of 1000 maxhp adds 100,
// making 150; with xingxing 10 the share doubles and the result is 250.
const Passive kPassives[] = {
    {"0: true damage of own maxhp", 0, 0, Roll::High, 3, nullptr, [](BattleScreen& f) { EXPECT_EQ(lost(f, 6), 150); }},
    {"0: tier 2", 0, 10, Roll::High, 3, nullptr, [](BattleScreen& f) { EXPECT_EQ(lost(f, 6), 250); }},
    {"1: bleed", 1, 6, Roll::High, 3, nullptr,
     [](BattleScreen& f) {
       // An ASSERT here leaves only this lambda, before zhuangtai[0] is read from a possibly empty
       // list; the next row still runs.
       ASSERT_TRUE(holds(f, 6, 14));
       EXPECT_FLOAT_EQ(f.unit(6).zhuangtai[0].sh, 15);
       EXPECT_EQ(f.unit(6).zhuangtai[0].huihe_sz, 2);
       EXPECT_EQ(word_shown(0), "流血");
     }},
    {"1: an old bleed stays", 1, 0, Roll::High, 3,
     [](BattleScreen& f) { f.unit(6).zhuangtai.push_back({.zt_id = 14, .huihe_sz = 1, .sh = 99}); },
     [](BattleScreen& f) {
       // Size 1 with the old values shows that the attack neither added a second bleed nor
       // refreshed the one from setup.
       ASSERT_EQ(f.unit(6).zhuangtai.size(), 1u);
       EXPECT_FLOAT_EQ(f.unit(6).zhuangtai[0].sh, 99);
       EXPECT_EQ(f.unit(6).zhuangtai[0].huihe_sz, 1);
     }},
    {"2: sleep beats resistance with own control", 2, 0, Roll::High, 3,
     [](BattleScreen& f) {
       // zhangkong 100 outweighs dikang 20 even on roll High. The next row keeps dikang 20 without
       // zhangkong, and there the status fails even on roll Low.
       f.unit(0).zhangkong = 100;
       f.unit(6).dikang = 20;
     },
     [](BattleScreen& f) {
       ASSERT_TRUE(holds(f, 6, 4));
       EXPECT_EQ(f.unit(6).zhuangtai[0].atked_cs, 2);
     }},
    {"2: resistance stops sleep", 2, 0, Roll::Low, 3, [](BattleScreen& f) { f.unit(6).dikang = 20; },
     [](BattleScreen& f) { EXPECT_FALSE(holds(f, 6, 4)); }},
    {"3: guard grows with the round", 3, 0, Roll::High, 1, nullptr, [](BattleScreen& f) { EXPECT_EQ(lost(f, 6), 47); }},
    {"3: round 4", 3, 0, Roll::High, 4, nullptr, [](BattleScreen& f) { EXPECT_EQ(lost(f, 6), 43); }},
    {"4: cleanse removes only negative statuses", 4, 0, Roll::Low, 3,
     [](BattleScreen& f) { f.unit(0).zhuangtai = {{.zt_id = 0}, {.zt_id = 5}, {.zt_id = 14}, {.zt_id = 8}}; },
     [](BattleScreen& f) {
       // Of the statuses 0, 5, 14 and 8 only 5 survives. The size is asserted first so that a
       // cleanse that removed everything cannot lead to reading an empty list.
       ASSERT_EQ(f.unit(0).zhuangtai.size(), 1u);
       EXPECT_EQ(f.unit(0).zhuangtai[0].zt_id, 5);
       EXPECT_EQ(word_shown(0), "净化");
     }},
    {"4: no cleanse on a failed roll", 4, 0, Roll::High, 3,
     [](BattleScreen& f) { f.unit(0).zhuangtai = {{.zt_id = 0}}; }, [](BattleScreen& f) { EXPECT_TRUE(holds(f, 0, 0)); }},
    {"5: every foe in round 1", 5, 0, Roll::High, 1, nullptr,
     [](BattleScreen& f) {
       // Round 1 changes both reach and strength: 60 on each of the three foes, against 50 on the
       // first and none on the second in round 2.
       for (int s : {6, 7, 8}) EXPECT_EQ(lost(f, s), 60) << s;
     }},
    {"5: one foe later on", 5, 0, Roll::High, 2, nullptr,
     [](BattleScreen& f) {
       EXPECT_EQ(lost(f, 6), 50);
       EXPECT_EQ(lost(f, 7), 0);
     }},
    {"6: blade", 6, 10, Roll::High, 3, nullptr, [](BattleScreen& f) { EXPECT_EQ(lost(f, 6), 65); }},
    {"7: nothing extra", 7, 0, Roll::Low, 3, nullptr,
     [](BattleScreen& f) {
       // Roll Low is the one that triggers the chance-based passives, so this row shows that even
       // then jid 7 adds nothing. That makes it a neutral choice for the foes.
       EXPECT_EQ(lost(f, 6), 50);
       EXPECT_TRUE(dangqian_zhandou().zhuiji_id_sz.empty());
     }},
    {"8: silence", 8, 0, Roll::Low, 3, nullptr,
     [](BattleScreen& f) {
       ASSERT_TRUE(holds(f, 6, 15));
       EXPECT_EQ(f.unit(6).zhuangtai[0].huihe_sz, 1);
       EXPECT_EQ(word_shown(0), "沉默");
     }},
    {"8: no silence", 8, 0, Roll::High, 3, nullptr, [](BattleScreen& f) { EXPECT_FALSE(holds(f, 6, 15)); }},
    {"9: freeze", 9, 0, Roll::Low, 3, nullptr,
     [](BattleScreen& f) {
       // Unlike the sleep of passive 2, which starts with atked_cs at 2, this status starts at 0.
       ASSERT_TRUE(holds(f, 6, 10));
       EXPECT_EQ(f.unit(6).zhuangtai[0].atked_cs, 0);
     }},
    {"10: guards itself", 10, 0, Roll::Low, 3, nullptr,
     [](BattleScreen& f) {
       // The status must land on the attacker in slot 0 and not on its target, which just takes
       // the base hit.
       EXPECT_TRUE(holds(f, 0, 5));
       EXPECT_FALSE(holds(f, 6, 5));
       EXPECT_EQ(lost(f, 6), 50);
     }},
    {"11: plague of 30 % attack", 11, 0, Roll::Low, 3, nullptr,
     [](BattleScreen& f) {
       ASSERT_TRUE(holds(f, 6, 8));
       // 30 % of the attacker's 100 atk.
       EXPECT_FLOAT_EQ(f.unit(6).zhuangtai[0].sh, 30);
       EXPECT_EQ(f.unit(6).zhuangtai[0].huihe_sz, 2);
     }},
    {"12: every foe", 12, 6, Roll::High, 3, nullptr,
     [](BattleScreen& f) {
       for (int s : {6, 7, 8}) EXPECT_EQ(lost(f, s), 55) << s;
     }},
    {"13: weaker hit, queues its own pursuit", 13, 0, Roll::Low, 3, nullptr,
     [](BattleScreen& f) {
       // The hit drops from 50 to 38, and the queue holds the attacker's own slot, 0. On roll High
       // the queue stays empty.
       EXPECT_EQ(lost(f, 6), 38);
       EXPECT_EQ(dangqian_zhandou().zhuiji_id_sz, std::vector<int32_t>{0});
     }},
    {"13: no pursuit", 13, 0, Roll::High, 3, nullptr, [](BattleScreen&) { EXPECT_TRUE(dangqian_zhandou().zhuiji_id_sz.empty()); }},
    {"14: every foe, the first with the extra half", 14, 0, Roll::Low, 3, nullptr,
     [](BattleScreen& f) {
       // The extra half is 15 on top of 30, the amount that the roll High row expects alone. For
       // slot 8 only the fact of a hit is checked, not its size.
       EXPECT_EQ(lost(f, 6), 45);
       EXPECT_GT(lost(f, 8), 0);
     }},
    {"14: without the extra", 14, 0, Roll::High, 3, nullptr, [](BattleScreen& f) { EXPECT_EQ(lost(f, 6), 30); }},
};

TEST(NormalAttack, Passives) {
  for (const Passive& p : kPassives) run(p);
}

TEST(NormalAttack, EnergyLogAndBanner) {
  BattleScreen f;
  f.start({danwei_of(7, 100, 10, 1000, 10)}, {danwei_of(7, 100, 10, 1000, 5)});
  f.acting(0);
  f.b.akt_pg(0, f.foes(), 0);
  EXPECT_FLOAT_EQ(f.unit(0).nl, 50);
  EXPECT_FLOAT_EQ(f.unit(6).nl, 15);
  // Child 6 is the energy bar, 50 of 100; child 4 on the foe is the hp bar, 950 of 1000 after the
  // hit of 50.
  EXPECT_FLOAT_EQ(f.view(0)->image_child(6)->fill, 0.5f);
  EXPECT_FLOAT_EQ(f.view(6)->image_child(4)->fill, 0.95f);
  EXPECT_EQ(f.unit(0).shanghai, 50);
  EXPECT_EQ(dangqian_zhandou().bat_rizhi_sz.back(),
            "<color=#6AE036>赛拉</color>发起了普攻,赛拉收到了,<color=#E03685>50</color>点伤害,攻击结束.\n");
  EXPECT_EQ(zhandou_kongjian().jineng_name->text, "普攻");
  EXPECT_EQ(zhandou_kongjian().jineng_name->behaviour<jianyin2>()->js, 1);
  EXPECT_EQ(f.view(6)->behaviour<hong_bai>()->tt, 1);

  // The same battle goes on, so the energy values must stay exactly where the first attack left
  // them.
  dangqian_zhandou().zhuiji = true;  // a pursuit gives nobody energy
  f.b.akt_pg(0, f.foes(), 0);
  EXPECT_FLOAT_EQ(f.unit(0).nl, 50);
  EXPECT_FLOAT_EQ(f.unit(6).nl, 15);
}

}  // namespace
