// The hero detail panel: owned heroes and gallery previews, its costs, attribute list, page
// buttons and the skill popup.

#include <gtest/gtest.h>

#include "adventure/adventure_rig.h"
#include "catalogue/globe.h"

namespace {

using namespace slot;

std::string t(zhuye& z, Text s) { return z.text(s)->text; }

int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(HeroDetail, AnOwnedHeroShowsItsCostsFiguresAndBothAttributeColumns) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.juese_data->juese_sz[0].level = 12;
  z.add_wupin(wupin_id::gold, 20000);
  z.add_wupin(wupin_id::experience, 9000);
  z.candai_dis(0);
  z.list_button_juese[0]->click();
  EXPECT_TRUE(shown(z.button(but::hero_detail_panel)));
  EXPECT_EQ(t(z, txt::detail_level), "Lv 12");
  // The letter w stands for ten thousand, and smaller amounts stay plain. The cost fits level ×
  // level × 100: 12 × 12 × 100 = 14400, shown as 1.44w, and the level 100 preview in the next test
  // gives 1000000, shown as 100w.
  EXPECT_EQ(t(z, txt::detail_gold), "2w/1.44w");
  EXPECT_EQ(t(z, txt::detail_exp), "9000/1.44w");
  // The 9000 experience falls short of 14400, yet the button must still show; being unable to pay
  // doesn't hide it.
  EXPECT_TRUE(shown(z.button(but::level_up)));
  EXPECT_FALSE(shown(z.button(but::gallery_buy)));
  const std::string left = t(z, txt::detail_attributes_left), right = t(z, txt::detail_attributes_right);
  EXPECT_EQ(lines(left), 8);
  EXPECT_EQ(lines(right), 8);
  // With a start position of 0, rfind can match only at the very beginning, so this is a
  // starts-with check.
  EXPECT_EQ(left.rfind("攻击:", 0), 0u);
  EXPECT_EQ(left.substr(0, left.find("暴击:")).find('%'), std::string::npos) << "whole numbers first";
  EXPECT_NE(right.find("吸血:0%\n"), std::string::npos);
  // The label takes 7 bytes in UTF-8, three for each of its two characters and one for the colon,
  // so subtracting 7 turns the line's end into the length of the figure.
  EXPECT_EQ(t(z, txt::detail_attack), left.substr(std::string("攻击:").size(), left.find('\n') - 7));
  z.button(but::skill(1))->click();
  EXPECT_TRUE(shown(z.button(but::skill_popup)));
  EXPECT_EQ(t(z, txt::skill_popup_name), globe::jineng_gouzao_sz[0].jineng_name[1]);
  EXPECT_EQ(t(z, txt::skill_popup_levels).rfind("    Lv1." + globe::jineng_gouzao_sz[0].jineng2[0] + "\n\n    Lv2.", 0), 0u);
}

TEST(HeroDetail, TheGalleryPreviewsAtLevelHundredSellsAndNeverLevels) {
  AdventureRig r;
  zhuye& z = *r.game;
  // Enough of both to pay the 1000000 for a level, so the unchanged level further down can't come
  // from a lack of means.
  z.add_wupin(wupin_id::experience, 5000000);
  z.add_wupin(wupin_id::gold, 5000000);
  z.candai_dis(0);
  z.button(but::hero_tab_gallery)->click();
  z.list_button_juese[7]->click();
  EXPECT_EQ(t(z, txt::detail_name), globe::juese_gouzao_sz[7].name);
  EXPECT_EQ(z.image(img::detail_portrait)->picture, "juese/7");
  EXPECT_EQ(t(z, txt::detail_level), "Lv 100");
  EXPECT_EQ(t(z, txt::detail_gold), "500w/100w");
  EXPECT_EQ(t(z, txt::detail_stars), "<color=#FFB700>★★★★★</color>");
  EXPECT_FALSE(shown(z.button(but::level_up)));
  EXPECT_TRUE(shown(z.button(but::gallery_buy)));
  const int32_t level = z.juese_data->juese_sz[0].level;
  z.shengji();  // even called directly, a preview is never levelled
  EXPECT_EQ(z.juese_data->juese_sz[0].level, level);
  z.button(but::detail_page_star_up)->click();  // the page buttons do nothing here
  EXPECT_TRUE(shown(z.image(img::detail_page_attributes)));
  EXPECT_FALSE(shown(z.image(img::detail_page_star_up)));
  z.button(but::skill(0))->click();
  EXPECT_EQ(t(z, txt::skill_popup_name), globe::jineng_gouzao_sz[7].jineng_name[0]) << "the gallery hero's skills";
}

TEST(HeroDetail, ThePageSwitchShowsOnePageAndAwakeningOpensAboveFiveStars) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.candai_dis(0);
  z.list_button_juese[0]->click();  // star index 3
  // One digit for each page in the order attributes, star-up, awakening; a switch that left the
  // old page showing would give two 1s.
  const auto page = [&] {
    std::string s;
    for (Image i : {img::detail_page_attributes, img::detail_page_star_up, img::detail_page_awakening})
      s += shown(z.image(i)) ? "1" : "0";
    return s;
  };
  EXPECT_EQ(page(), "100");
  z.button(but::detail_page_awakening)->click();
  EXPECT_EQ(page(), "100") << "awakening needs more than five stars";
  z.button(but::detail_page_star_up)->click();
  EXPECT_EQ(page(), "010");
  EXPECT_EQ(t(z, txt::star_up_current), "<color=#FFB700>★★★★</color>");
  EXPECT_EQ(t(z, txt::star_up_next), "<color=#FFB700>★★★★★</color>");
  EXPECT_EQ(t(z, txt::star_up_description), "");
  EXPECT_EQ(z.button(but::star_need(1))->text_child(1)->text, "0/2");
  z.button(but::detail_page_attributes)->click();
  EXPECT_EQ(page(), "100");

  // Index 5 is the sixth star, since indices count from 0. It is set behind the open panel's back,
  // so the first press still meets the old state; going to the star-up page refreshes it and the
  // next press gets through.
  z.juese_data->juese_sz[0].xingxing = 5;
  z.button(but::detail_page_awakening)->click();
  EXPECT_EQ(page(), "100") << "the looks were set for star index 3";
  z.button(but::detail_page_star_up)->click();
  z.button(but::detail_page_awakening)->click();
  EXPECT_EQ(page(), "001");
}

}  // namespace
