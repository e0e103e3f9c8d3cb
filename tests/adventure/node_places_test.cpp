#include <gtest/gtest.h>

#include "adventure_rig.h"

namespace {

TEST(NodePlaces, ASpentNodeLeavesAGapAndTheOthersStayPut) {
  AdventureRig g;
  g.game->ditu_dis();
  ditu& d = g.current();
  ASSERT_GE(d.ditu_xj.size(), 4u);
  std::vector<lv::Vec3> before;
  for (size_t i = 0; i < d.ditu_xj.size(); ++i) before.push_back(g.z->list_button_ditu[i]->pos);

  // Spend node 1 to the end: it goes, and node 0 and those after it keep their places.
  while (d.ditu_xj.size() == before.size()) g.game->ditu_click(1, 0);
  ASSERT_EQ(d.ditu_xj.size(), before.size() - 1);
  EXPECT_EQ(g.z->list_button_ditu[0]->pos.x, before[0].x);
  EXPECT_EQ(g.z->list_button_ditu[0]->pos.y, before[0].y);
  for (size_t i = 1; i < d.ditu_xj.size(); ++i) {
    EXPECT_EQ(g.z->list_button_ditu[i]->pos.x, before[i + 1].x) << i;
    EXPECT_EQ(g.z->list_button_ditu[i]->pos.y, before[i + 1].y) << i;
  }
  // Nothing is drawn where the spent node was, so a quick second tap there finds nothing.
  for (lv::Control* b : g.z->list_button_ditu)
    if (shown(b)) {
      EXPECT_FALSE(b->pos.x == before[1].x && b->pos.y == before[1].y);
    }
}

TEST(NodePlaces, ARefilledMapTakesFreshPlaces) {
  AdventureRig g;
  g.game->ditu_dis();
  g.spend_all();
  g.game->ditu_dis();
  g.current().shuaxin_time = g.game->tima_data.time;  // the countdown is over
  g.game->ditu_dis();
  const ditu& d = g.current();
  ASSERT_FALSE(d.ditu_xj.empty());
  // The battle node ends the trail again, in the top-right place.
  EXPECT_EQ(g.z->list_button_ditu[d.ditu_xj.size() - 1]->pos.x, 390);
  EXPECT_EQ(g.z->list_button_ditu[d.ditu_xj.size() - 1]->pos.y, 460);
}

}  // namespace
