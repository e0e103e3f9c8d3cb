// One panel reads at a time: the ribbon of a covered panel goes, and notices float clear of the
// words and buttons of the panel on top.

#include <gtest/gtest.h>

#include <cmath>

#include "shell/game_rig.h"

namespace {

bool shown(const lv::Control* c) { return c && c->shown(); }

struct Span {
  float bottom, top;
};
Span span(const lv::Control& c) {
  const float y = c.world_pos().y, h = c.h * std::fabs(c.world_scale().y);
  return {y - h / 2, y + h / 2};
}
bool meet(Span a, Span b) { return a.top > b.bottom && a.bottom < b.top; }

TEST(PanelLayers, APanelOverAnotherHidesTheLowerOnesRibbonUntilItCloses) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  z.xuanze_juese(0);
  z.button(slot::but::tab_bag)->click();
  lv::Control* bag = z.button(slot::but::bag_tab_panel);
  lv::Control* emblem = z.button(slot::but::emblem_panel);
  ASSERT_TRUE(shown(bag->find("biaoti_di")));
  z.panel_dis(emblem, 1);
  EXPECT_FALSE(shown(bag->find("biaoti_di")));
  EXPECT_FALSE(shown(bag->find("biaoti")));
  EXPECT_TRUE(shown(emblem->find("biaoti_di")));
  EXPECT_TRUE(shown(emblem->find("guanbi")));
  z.panel_dis(z.button(slot::but::merge_panel), 1);  // a third over both
  EXPECT_FALSE(shown(emblem->find("biaoti_di")));
  EXPECT_FALSE(shown(emblem->find("guanbi")));
  z.button(slot::but::merge_close)->click();
  EXPECT_TRUE(shown(emblem->find("guanbi")));
  z.panel_dis(emblem, 0);
  EXPECT_TRUE(shown(bag->find("biaoti_di")));
  EXPECT_TRUE(shown(bag->find("biaoti")));
}

// Over its whole float, a notice's strip meets none of the open panel's words.
TEST(PanelLayers, ANoticeFloatsClearOfTheOpenPanelsWords) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  z.xuanze_juese(0);
  z.button(slot::but::tab_heroes)->click();
  z.juese_click(0);
  z.jineng_chakan(0);  // the skill popup, over the detail panel
  lv::Control* popup = z.button(slot::but::skill_popup);
  ASSERT_TRUE(shown(popup));
  z.text_dis_f("经验不够啊");
  lv::Control* n = z.texts_list.back();
  for (int t = 0; t < 80; ++t) {
    const Span strip = span(*n->children().front());
    for (lv::Control* w : popup->all_of(lv::Kind::Text))
      if (shown(w) && !w->text.empty()) {
        EXPECT_FALSE(meet(strip, span(*w))) << "tick " << t << ": " << w->text;
      }
    g.host->tick();
  }
}

}  // namespace
