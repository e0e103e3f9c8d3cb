/*
 * Checks when the red dots of the bag, summon and town tabs light up, by setting the inventory by
 * hand and calling chushihua_red. ren_dis puts a dot in a known state first, so that what the
 * refresh or the reset changes, or leaves alone, can be seen.
 */
#include <gtest/gtest.h>

#include "shell/game_rig.h"

namespace {

bool dot(zhuye& z, slot::Button b) { return z.button(b)->last_image()->group.alpha == 1; }

// One inventory and the dots it should light. The shards needed depend on zhaohuan_level: with 5
// contracts at level 1, 4 shards light the summon tab and 3 do not.
struct Case {
  const char* what;
  std::vector<wupin> stacks;
  int32_t zhaohuan_level;
  bool summon_tab, town_tab, bag_tab;
};

TEST(RedDots, FollowTheInventoryWhateverTheOrderOfItsStacks) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  const Case cases[] = {
      {"contracts 12, shards too few", {{.wid = wupin_id::contract, .count = 12}, {.wid = wupin_id::summon_shard, .count = 1}}, 0, true, false, false},
      {"the same, shards first", {{.wid = wupin_id::summon_shard, .count = 1}, {.wid = wupin_id::contract, .count = 12}}, 0, true, false, false},
      {"contracts 5, shards enough", {{.wid = wupin_id::contract, .count = 5}, {.wid = wupin_id::summon_shard, .count = 4}}, 1, true, false, false},
      {"contracts 5, shards short of level 1", {{.wid = wupin_id::contract, .count = 5}, {.wid = wupin_id::summon_shard, .count = 3}}, 1, false, false, false},
      {"no stone, a raisable inscription", {{.wid = wupin_id::inscription_2, .count = 1}}, 0, false, true, false},
      {"a stone", {{.wid = wupin_id::building_stone, .count = 1}}, 0, false, true, false},
      {"a spent crystal bag", {{.wid = wupin_id::crystal_bag, .count = 0}}, 0, false, false, false},
      {"a farm stone", {{.wid = wupin_id::farm_stone, .count = 2}}, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one game, and a refresh can leave a dot as it was, so a dot lit by the case
    // before must be put out first.
    for (slot::Button b : {slot::but::tab_bag, slot::but::tab_summon, slot::but::tab_town}) z.ren_dis(z.button(b), 0);
    z.wp_data.wupin_sz = c.stacks;
    z.shangdian_data.zhaohuan_level = c.zhaohuan_level;
    z.chushihua_red();
    EXPECT_EQ(dot(z, slot::but::tab_summon), c.summon_tab);
    EXPECT_EQ(dot(z, slot::but::tab_town), c.town_tab);
    EXPECT_EQ(dot(z, slot::but::tab_bag), c.bag_tab);
  }
}

TEST(RedDots, AnEmptyInventoryLeavesEveryDotAsItWas) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  z.wp_data.wupin_sz.clear();
  // One dot starts on and one off, so a refresh that forced either state would fail.
  z.ren_dis(z.button(slot::but::tab_summon), 1);
  z.ren_dis(z.button(slot::but::tab_town), 0);
  z.chushihua_red();
  EXPECT_TRUE(dot(z, slot::but::tab_summon));
  EXPECT_FALSE(dot(z, slot::but::tab_town));
}

TEST(RedDots, TheResetTurnsOffAllButTheBagAndShopDots) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  for (slot::Button b : {slot::but::tab_bag, slot::but::tab_summon, slot::but::tab_town}) z.ren_dis(z.button(b), 1);
  z.chushihua_yanse();
  EXPECT_TRUE(dot(z, slot::but::tab_bag));
  EXPECT_FALSE(dot(z, slot::but::tab_summon));
  EXPECT_FALSE(dot(z, slot::but::tab_town));
}

}  // namespace
