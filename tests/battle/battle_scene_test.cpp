/*
 * Checks the battle scene file against what the engine expects of it. The first test looks up the
 * controls the engine reaches by index, copies the unit and text templates, wires the copies into
 * the globals and plays a battle to its end on them. The second measures the unit template's
 * layout without playing. Both load the scene through a registry that must know the effect
 * behaviours beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle.h"
#include "battle/battle_fixture.h"
#include "battle/kaizhan.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "engine/effect_behaviours.h"
#include "engine/scene.h"
#include "shell/slots.h"

namespace {

// The battle screen of the scene file, with its unit views and floating texts copied in as
// start-up does, and a battle played on it.
TEST(BattleScene, HoldsWhatTheEngineReachesAndPlaysABattle) {
  lv::BehaviourRegistry registry;
  register_effect_behaviours(registry);
  lv::Scene scene;
  std::string err;
  ASSERT_TRUE(scene.load(std::string(LUMIVAR_SOURCE_DIR) + "/assets/scene/battle.json", registry, err)) << err;

  lv::Control* unit = scene.button(slot::but::battle_unit_template.n);
  // These controls are dereferenced or wired up below, so a missing one has to stop the test here.
  ASSERT_TRUE(scene.image(0) && scene.container(4) && unit && scene.text(9) && scene.text(23) && scene.text(24) &&
              scene.text(43));
  // The engine finds bars and badges by child position, not by name, so reordering the children in
  // the scene file would send health or energy to the wrong image.
  EXPECT_EQ(unit->image_child(1)->name, "huaxiang");
  EXPECT_EQ(unit->image_child(4)->name, "xue");
  EXPECT_EQ(unit->image_child(6)->name, "neng");
  for (int k = 10; k <= 14; ++k) {
    ASSERT_NE(unit->image_child(k), nullptr) << k;
    EXPECT_NE(unit->image_child(k)->text_child(0), nullptr) << k;
  }
  ASSERT_NE(unit->behaviour<hong_bai>(), nullptr);
  // The pulse must point at this unit's own portrait, or it would scale some other image.
  EXPECT_EQ(unit->behaviour<hong_bai>()->ima2, unit->image_child(1));
  EXPECT_NE(unit->behaviour<jianyin2>(), nullptr);
  EXPECT_NE(scene.text(9)->behaviour<jianyin>(), nullptr);
  EXPECT_NE(scene.text(23)->behaviour<jianyin2>(), nullptr);

  // Declared after the scene so that it is destroyed first: its destructor clears the global
  // pointers while the scene's controls still exist. Its own views and texts are dropped from the
  // lists next, to make room for the copies.
  BattleScreen f;  // for its catalogues and its clean-up of globe
  zhandou_kongjian().list_battle_player.clear();
  zhandou_kongjian().list_battle_text.clear();
  for (int i = 0; i < 12; ++i) {
    lv::Control* c = lv::instantiate(*unit, *scene.container(4));
    c->pos = {globe::zxxx[i], globe::zyyy[i], 0};
    zhandou_kongjian().list_battle_player.push_back(c);
  }
  for (int i = 0; i < 24; ++i) zhandou_kongjian().list_battle_text.push_back(lv::instantiate(*scene.text(9), *scene.container(4)));
  zhandou_kongjian().jineng_name = scene.text(23);
  zhandou_kongjian().huihe_txt = scene.text(24);
  zhandou_kongjian().rizhi_txt = scene.text(43);

  kaizhan({danwei_of(8, 50, 10, 300, 9), danwei_of(12, 50, 10, 300, 8)}, {danwei_of(9, 50, 10, 300, 7)});
  lv::Random rng(3);
  battle b(rng);
  int ticks = 0;
  // The cap turns a battle that never ends into a failed check instead of a hang.
  while (dangqian_zhandou().bating && ticks < 100000) {
    b.FixedUpdate();
    ++ticks;
  }
  EXPECT_FALSE(dangqian_zhandou().bating);
  EXPECT_FALSE(zhandou_kongjian().rizhi_txt->text.empty());
  // A result of 1 means the players won, so the first enemy is down; otherwise the first player
  // is. wid is the screen slot, 6 for the first enemy, and so picks the matching view.
  const shuxing_obj& loser = globe::jiesuan == 1 ? dangqian_zhandou().list_enemys[0] : dangqian_zhandou().list_players[0];
  EXPECT_EQ(zhandou_kongjian().list_battle_player[loser.wid]->image_child(4)->fill, 0);
}

// A unit card holds its name, bars and all five badges within its own width, none over another,
// and every word on it is at least 30 units tall.
TEST(BattleScene, UnitCardHoldsItsNameAndBadgesWithinItsWidth) {
  lv::BehaviourRegistry registry;
  register_effect_behaviours(registry);
  lv::Scene scene;
  std::string err;
  ASSERT_TRUE(scene.load(std::string(LUMIVAR_SOURCE_DIR) + "/assets/scene/battle.json", registry, err)) << err;
  const lv::Control* unit = scene.button(slot::but::battle_unit_template.n);
  ASSERT_NE(unit, nullptr);
  // The cast only allows the child lookup; nothing is written through it.
  lv::Control* name = const_cast<lv::Control*>(unit)->text_child(0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->name, "mingzi");
  EXPECT_GE(name->font_size, 30);
  // pos.x is the offset of the name's centre from the card's centre. A name 200 wide and 20 off
  // centre reaches 120, so the card must be at least 240 wide.
  EXPECT_LE(name->w / 2 + std::abs(name->pos.x), unit->w / 2);

  // Starts at the card's left edge and then follows each badge's right edge, so one comparison
  // covers both the card's border and the previous badge. It relies on badges 10 to 14 running
  // from left to right.
  float right_of_last = -unit->w / 2;
  for (int k = 10; k <= 14; ++k) {
    lv::Control* badge = const_cast<lv::Control*>(unit)->image_child(k);
    const float left = badge->pos.x - badge->w / 2, right = badge->pos.x + badge->w / 2;
    EXPECT_GE(left, right_of_last) << "badge " << k << " starts clear of the one before and of the card's edge";
    EXPECT_LE(right, unit->w / 2) << "badge " << k;
    EXPECT_GE(badge->pos.y - badge->h / 2, -unit->h / 2) << "badge " << k;
    right_of_last = right;
    const lv::Control* word = badge->text_child(0);
    EXPECT_GE(word->font_size, 30) << "badge " << k;
    EXPECT_LE(word->w, badge->w) << "badge " << k;
  }
}

}  // namespace
