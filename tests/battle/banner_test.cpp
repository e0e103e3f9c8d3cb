/*
 * Loads the battle scene, makes its text object the banner of the battle controller and steps the
 * fade by hand between two actions.
 */
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/zhandou.h"
#include "engine/scene.h"

namespace {

// The banner of the scene file fades together with its ribbon; each action must bring both back.
TEST(BattleBanner, EveryActionShowsItAndItsRibbonAgain) {
  lv::BehaviourRegistry registry;
  register_effect_behaviours(registry);
  lv::Scene scene;
  std::string err;
  ASSERT_TRUE(scene.load(std::string(LUMIVAR_SOURCE_DIR) + "/assets/scene/battle.json", registry, err)) << err;
  BattleScreen f;
  // From here on jineng_name_dis works on the loaded object.
  zhandou_kongjian().jineng_name = scene.text(23);
  auto* fade = zhandou_kongjian().jineng_name->behaviour<jianyin2>();
  ASSERT_TRUE(fade && fade->but);

  f.b.jineng_name_dis("普攻");
  for (int i = 0; i < 200; ++i) fade->fixed_tick();
  // The fade must really have ended, or the checks below would pass without any reset.
  ASSERT_LE(fade->but->group.alpha, 0) << "faded out";
  f.b.jineng_name_dis("火凤燎原");
  EXPECT_EQ(fade->but->group.alpha, 1);
  EXPECT_EQ(zhandou_kongjian().jineng_name->group.alpha, 1);
  EXPECT_EQ(zhandou_kongjian().jineng_name->text, "火凤燎原");
}

}  // namespace
