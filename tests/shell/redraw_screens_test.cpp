// The game's own screens, drawn frame after frame as they change: after every step the kept
// frame, repainted only where something changed, equals the same frame repainted whole.

#include <gtest/gtest.h>

#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "engine/engine_fixture.h"
#include "shell/game_rig.h"

namespace {

struct Screens : GameRig {
  void expect_as_whole(const std::string& step) { EXPECT_EQ(lvtest::differs_from_whole_repaint(*host), "") << step; }
  void press(slot::Button b) {
    lv::Control* c = z->button(b);
    ASSERT_NE(c, nullptr) << b.n;
    const lv::Vec3 p = c->world_pos();
    host->tap(p.x + lv::kCanvasW / 2.0f, lv::kCanvasH / 2.0f - p.y);
    ticks(3);
  }
};

TEST(RedrawScreens, TabsLineupAndABattleComeOutAsWholeRepaints) {
  Screens s;
  s.start();
  s.ticks(3);
  s.expect_as_whole("starter choice");
  s.press(slot::but::starter_1);
  s.expect_as_whole("map");
  for (slot::Button tab : {slot::but::tab_heroes, slot::but::tab_bag, slot::but::tab_summon, slot::but::tab_town,
                           slot::but::tab_map}) {
    s.press(tab);
    s.expect_as_whole("tab " + std::to_string(tab.n));
  }
  const auto& nodes = s.z->data.ditu_sz[s.z->data.ditu_in].ditu_xj;
  s.z->ditu_click(static_cast<int32_t>(nodes.size()) - 1, 0);
  s.ticks(2);
  s.expect_as_whole("lineup");
  s.z->shangzhen_click(0);  // the starter stands in the lineup: out, then in again
  s.ticks(2);
  s.expect_as_whole("taken out");
  s.z->shangzhen_click(0);
  s.ticks(2);
  s.expect_as_whole("placed");
  s.press(slot::but::fight);
  ASSERT_TRUE(dangqian_zhandou().bating);
  for (int step = 0; step < 12 && dangqian_zhandou().bating; ++step) {
    s.ticks(13);
    s.expect_as_whole("battle tick " + std::to_string(s.host->ticks()));
  }
}

}  // namespace

namespace {

// A recycled card changes its place and what it shows between two frames: both where it was and
// where it went are repainted.
TEST(RedrawScreens, AScrolledHeroListWhoseCardsAreReboundComesOutAsAWholeRepaint) {
  Screens s;
  s.start();
  s.press(slot::but::starter_1);
  auto& j = *s.z->juese_data;
  for (int i = 0; i < 120; ++i)
    j.juese_sz.push_back({.level = 1 + i % 50, .xingxing = i % 6, .jid = i % 15, .id = j.max_id++, .juexing = 0});
  s.press(slot::but::tab_heroes);
  s.expect_as_whole("the top of the list");
  const lv::Control* cards = s.z->container(slot::box::hero_cards);
  for (float notches : {1.0f, 3.0f, 100.0f, -2.0f, -100.0f}) {
    const float y = cards->pos.y;
    s.host->wheel(540, 1200, notches);
    EXPECT_NE(cards->pos.y, y) << "the wheel scrolls the list";
    s.ticks(1);
    s.expect_as_whole("after " + std::to_string(notches) + " notches");
  }
}

}  // namespace
