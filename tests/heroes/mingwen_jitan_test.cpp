/*
 * Tests two features: inscriptions, whose levels in nongtian_sz raise the figures of heroes, and
 * the altar, which turns heroines into soul crystals. Inscription tests set levels and stock, call
 * the game's methods, then read labels, pictures, red dots and files. Altar tests fill a roster,
 * open the altar so that it builds its sorted offer, pick cards and sacrifice them. The picks are
 * kept as hero ids in globe::jitan_xz_sz, which is shared state outside the game object.
 */
#include <gtest/gtest.h>

#include "battle/shuxing_obj.h"
#include "engine/script_runner.h"
#include "heroes/heroes_rig.h"

namespace {

// Returns the labels in the order attack, defence, health, speed, the same order as want in the
// table below.
std::array<std::string, 4> totals(zhuye& z) {
  std::array<std::string, 4> t;
  for (int a = 0; a < 4; ++a) t[a] = text_of(z.text(slot::txt::inscription_total(a)));
  return t;
}

TEST(Inscriptions, TheFiguresOfALevel) {
  struct Case {
    int kind, level;
    std::array<std::string, 4> want;
    const char* stars;  // the level, shown as stars
  };
  const Case cases[] = {
      {0, 1, {"攻击:+15", "防御:+0", "血量:+60", "速度:+0"}, "<color=#FFB700>★</color>"},
      {3, 2, {"攻击:+0", "防御:+9", "血量:+0", "速度:+9"}, "<color=#FFB700>★★</color>"},
      {4, 12, {"攻击:+675", "防御:+135", "血量:+0", "速度:+0"}, "<color=#FF2A00>✪✪✪</color>"},
  };
  AdventureRig r;
  zhuye& z = *r.game;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Cleared for each case, because the totals cover all five kinds and the previous case's level
    // would be added in.
    z.nongtian_sz.mingwen = {};
    z.nongtian_sz.mingwen[c.kind] = c.level;
    z.mingwen_dis();
    EXPECT_EQ(totals(z), c.want);
    EXPECT_EQ(text_of(z.button(slot::but::inscription(c.kind))), c.stars);
  }
}

TEST(Inscriptions, InlayingRaisesEveryHeroAndTheTopLevelRefuses) {
  AdventureRig r;
  zhuye& z = *r.game;
  // The hero is copied once and never changed, so the 15 attack gained later can only come from
  // the inscription level.
  const juese hero = z.juese_data->juese_sz[0];
  const float atk = z.shuxing_jisuan(hero, 0).atk_jc;
  z.mingwen_dis();
  EXPECT_EQ(z.button(slot::but::inscription(0))->image_child(0)->picture, "mw0h");
  z.mingwen_click(0);
  lv::Control* p = z.button(slot::but::inscription_panel);
  EXPECT_EQ(text_of(p, 0), "光明铭文镶嵌");
  // Owned against needed: none in the bag, one asked for the first level.
  EXPECT_EQ(text_of(p, 1), "0/1");
  z.mingwen_send();
  EXPECT_TRUE(r.notice("此铭文不够啊"));
  EXPECT_TRUE(shown(p));

  // Exactly the one item needed, so the bag must end at 0.
  z.add_wupin(wupin_id::inscription_0, 1);
  z.mingwen_send();
  EXPECT_EQ(z.nongtian_sz.mingwen[0], 1);
  EXPECT_FALSE(shown(p));
  EXPECT_EQ(z.wupin_count(wupin_id::inscription_0), 0);
  EXPECT_EQ(z.button(slot::but::inscription(0))->image_child(0)->picture, "wid5");
  EXPECT_EQ(z.shuxing_jisuan(hero, 0).atk_jc, atk + 15);
  EXPECT_NE(r.read("nongtian.json").find("\"mingwen\": [\n    1,"), std::string::npos);

  // Level 16 is the top. With 5000 items in the bag, the refusal cannot be for want of items.
  z.nongtian_sz.mingwen[2] = 16;
  z.add_wupin(wupin_id::inscription_2, 5000);
  z.mingwen_click(2);
  EXPECT_EQ(text_of(z.button(slot::but::inscription_action)), "已满级");
  EXPECT_EQ(text_of(p, 3), "血量:+4500");
  EXPECT_EQ(text_of(p, 4), "速度:+225");
  z.mingwen_send();
  EXPECT_TRUE(r.notice("此铭文已满级"));
  EXPECT_EQ(z.nongtian_sz.mingwen[2], 16);
  EXPECT_EQ(z.wupin_count(wupin_id::inscription_2), 5000);
}

TEST(Inscriptions, ARaisableOneLightsItsDotsAndTheTopLevelNever) {
  AdventureRig r;
  zhuye& z = *r.game;
  // The red dot is the last image of its button, wherever the other images sit.
  const auto dot = [&](slot::Button b) { return shown(z.button(b)->last_image()); };
  z.nongtian_sz.mingwen = {16, 1, 0, 0, 0};
  // Kind 1 stands at level 1 with 19 items, one short of the 20 its next level takes. Kind 0 has
  // plenty but is already at the top.
  z.wp_data.wupin_sz = {{.wid = wupin_id::inscription_0, .count = 5000}, {.wid = wupin_id::inscription_1, .count = 19}};
  z.chushihua_red();
  EXPECT_FALSE(dot(slot::but::inscription(0))) << "nothing to raise at the top level";
  EXPECT_FALSE(dot(slot::but::inscription(1)));
  EXPECT_FALSE(dot(slot::but::town_menu_inscriptions));
  // The twentieth item lights the dot without another chushihua_red, so add_wupin has to refresh
  // the dots itself, up through the town menu to the tab.
  z.add_wupin(wupin_id::inscription_1, 1);
  EXPECT_TRUE(dot(slot::but::inscription(1)));
  EXPECT_TRUE(dot(slot::but::town_menu_inscriptions));
  EXPECT_TRUE(dot(slot::but::tab_town));
}

TEST(Altar, OffersHeroinesOutOfTheLineupByStarsAndPaysForThem) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.juese_data->juese_sz.clear();
  // Made out of star order on purpose. The offer sorts by stars and keeps roster order among
  // equals: a and e at index 3, then b at 4, then d at 6; c is left out because she is in the
  // lineup.
  const int32_t a = add_juese(z, 3), b = add_juese(z, 4), c = add_juese(z, 3), d = add_juese(z, 6), e = add_juese(z, 3);
  z.juese_data->shangzheng[0] = c;
  z.jitan_dis();
  std::vector<int32_t> offered;
  for (const juese& j : z.jitan_zt.juese_jt) offered.push_back(j.id);
  // The data list still holds d at its end, but she gets no card, so the cards stop at index 2.
  EXPECT_EQ(offered, (std::vector<int32_t>{a, e, b, d}));
  EXPECT_TRUE(shown(list_entry(z, slot::box::altar_cards, 2)));
  EXPECT_EQ(list_entry(z, slot::box::altar_cards, 3), nullptr) << "seven stars are never offered";
  EXPECT_FALSE(shown(z.text(slot::txt::altar_empty)));

  z.jitan_cs();
  EXPECT_EQ(z.juese_data->juese_sz.size(), 5u) << "nothing selected, nothing happens";
  // Cards 0 to 2 pick a, e and b. Index 3 is d, who has no card, and the tap must be ignored.
  for (int card : {0, 1, 2, 3}) z.jitan_click(card);
  EXPECT_TRUE(shown(list_entry(z, slot::box::altar_cards, 0)->image_child(5)));
  z.jitan_click(3);
  z.jitan_cs();
  // Two heroines at star index 3 and one at 4: 30 + 30 + 150 = 210.
  EXPECT_TRUE(r.notice("获得魂晶+210"));
  EXPECT_EQ(z.wupin_count(wupin_id::soul_crystal), 210);
  ASSERT_EQ(z.juese_data->juese_sz.size(), 2u);
  // ret_juese_sz gives the position in the roster, or -1 when the hero is gone; c and d have moved
  // up to 0 and 1.
  EXPECT_EQ(z.ret_juese_sz(c), 0);
  EXPECT_EQ(z.ret_juese_sz(d), 1);
  EXPECT_TRUE(globe::jitan_xz_sz.empty());
  EXPECT_TRUE(shown(z.text(slot::txt::altar_empty))) << "only a seven-star heroine is left";
  EXPECT_NE(r.read("wupin.json").find("210"), std::string::npos);
  EXPECT_EQ(r.read("juese.json").find("\"id\": " + std::to_string(a) + "\n"), std::string::npos);
}

TEST(Altar, WithFiveHundredHeroinesAnyOfThemCanBeSacrificed) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.juese_data->juese_sz.clear();
  std::vector<int32_t> ids;
  // The threes come first and roster order is kept among equals, so card i is ids[i].
  for (int i = 0; i < 500; ++i) ids.push_back(add_juese(z, i < 250 ? 3 : 4));
  z.candai_dis(4);
  z.chengzhen_dis(3);
  ASSERT_EQ(z.jitan_zt.juese_jt.size(), 500u);
  EXPECT_LT(z.list_button_juese_jt.size(), 100u) << "only the cards in sight are made";
  // Taps far down the list, scrolled to as a player would, pick those two heroines.
  for (int i : {499, 260}) {
    std::string err;
    lv::ScriptCommand c;
    ASSERT_TRUE(lv::parse_script_line("click list_button_juese_jt " + std::to_string(i), c, err)) << err;
    ASSERT_TRUE(lv::run_command(*r.host, c, err)) << err;
  }
  // The picks keep the order of the taps, not that of the list.
  EXPECT_EQ(globe::jitan_xz_sz, (std::vector<int32_t>{ids[499], ids[260]}));
  EXPECT_TRUE(shown(list_entry(z, slot::box::altar_cards, 499)->image_child(5)));
  z.jitan_cs();
  // Cards 499 and 260 are both at star index 4, worth 150 each.
  EXPECT_EQ(z.wupin_count(wupin_id::soul_crystal), 300);
  EXPECT_EQ(z.juese_data->juese_sz.size(), 498u);
  EXPECT_EQ(z.ret_juese_sz(ids[499]), -1);
  EXPECT_EQ(z.ret_juese_sz(ids[260]), -1);
  EXPECT_EQ(z.liebiao(slot::box::altar_cards)->count(), 498u);
}

TEST(Altar, OneTapPicksUpToFifteenOfTheLowestStars) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.juese_data->juese_sz.clear();
  // The four-star-index heroine comes first in the roster, so picking in plain roster order would
  // take her and fail.
  add_juese(z, 4);
  std::vector<int32_t> threes;
  for (int i = 0; i < 20; ++i) threes.push_back(add_juese(z, 3));
  z.jitan_dis();
  z.jitan_xz();
  const std::vector<int32_t> first15(threes.begin(), threes.begin() + 15);
  EXPECT_EQ(globe::jitan_xz_sz, first15);
  // A second tap changes nothing: it neither adds the five threes left over nor clears the picks.
  z.jitan_xz();
  EXPECT_EQ(globe::jitan_xz_sz, first15);
}

}  // namespace
