/*
 * Clicks through the town tab and checks which of its four pages is up and which menu button has
 * the highlighted picture. One helper finds the single page shown, the other wants the highlight
 * on the given button and the plain picture on the rest.
 */
#include <gtest/gtest.h>

#include "adventure/adventure_rig.h"

namespace {

// Which town page is up, -1 for none or more than one, and whether the menu marks it alone.
int page_up(zhuye& z) {
  int up = -1;
  for (int k = 0; k < 4; ++k) {
    if (!shown(z.image(slot::img::town_page(k)))) continue;
    if (up != -1) return -1;
    up = k;
  }
  return up;
}
bool menu_marks(zhuye& z, int k) {
  for (int m = 0; m < 4; ++m) {
    const std::string want = m == k ? "anniu2h" : "anniu2";
    if (z.list_button_nongtian_caidan[m]->image_child(0)->picture != want) return false;
  }
  return true;
}

TEST(Town, TheTabOpensOnTheFarmAndEachMenuButtonBringsUpItsOwnPage) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.button(slot::but::tab_town)->click();
  EXPECT_TRUE(shown(z.button(slot::but::town_tab_panel)));
  EXPECT_EQ(page_up(z), 0);
  EXPECT_TRUE(menu_marks(z, 0));

  // The order makes each click change the page, ending back on the farm.
  for (int k : {2, 1, 3, 0}) {
    SCOPED_TRACE(k);
    z.list_button_nongtian_caidan[k]->click();
    EXPECT_EQ(page_up(z), k);
    EXPECT_TRUE(menu_marks(z, k));
  }

  // Leaving from page 3 proves that the farm is chosen anew.
  z.list_button_nongtian_caidan[3]->click();
  z.button(slot::but::tab_map)->click();
  z.button(slot::but::tab_town)->click();
  EXPECT_EQ(page_up(z), 0) << "coming back to the town opens the farm again";
}

}  // namespace
