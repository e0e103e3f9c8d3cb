/*
 * Drives the bag page in its two modes, items and emblems, from the list of cards to the detail
 * panels and the use button. The cards belong to a recycling list that makes them for what is in
 * sight and binds them to other entries as it scrolls or changes mode. Tests therefore reach a
 * card by its place at the top of the list, or ask the list for an entry and let it scroll there.
 * Changes made directly to the records show once the page is opened or a mode button is clicked.
 */
#include <gtest/gtest.h>

#include "adventure/adventure_rig.h"
#include "engine/recycling_list.h"

namespace {

struct Bag : AdventureRig {
  zhuye& z = *game;
  void open() { z.button(slot::but::tab_bag)->click(); }
  // Card i as made: at the list's top it shows entry i; null when no card was made for it.
  lv::Control* card(int i) { return i < static_cast<int>(z.list_button_wupin.size()) ? z.list_button_wupin[i] : nullptr; }
  // The bag's cards are made for what is in sight: entry i's card, scrolled into sight.
  lv::RecyclingList& list() { return *lv::RecyclingList::in(*z.container(slot::box::bag_entries)); }
  // Scrolls the list as a side effect, so a card fetched earlier may show a different entry
  // afterwards.
  lv::Control* entry(int i) { return list().entry(i); }
  // Taps bag card i and its use button.
  void use(int i) {
    // Relies on the list being at its top, since card i stands for entry i only there. The first
    // click opens the panel whose use button is then pressed.
    card(i)->click();
    z.button(slot::but::item_use)->click();
  }
  int64_t crystals() const { return z.shangdian_data.shuijing; }
};

TEST(Bag, TheViewMergesDuplicateStacksAndShowsOneCardEach) {
  Bag b;
  b.z.wp_data.wupin_sz = {{.wid = wupin_id::contract, .count = 5}, {.wid = wupin_id::crystal_bag, .count = 0}, {.wid = wupin_id::contract, .count = 3}, {.wid = wupin_id::building_stone, .count = 20000}};
  b.open();
  // Opening the bag joins stacks in the record itself, not only on the screen. The 5 and 3
  // contracts become 8 in the place of the first stack, and the stack with a count of 0 stays.
  EXPECT_EQ(b.z.wp_data.wupin_sz,
            (std::vector<wupin>{{.wid = wupin_id::contract, .count = 8}, {.wid = wupin_id::crystal_bag, .count = 0}, {.wid = wupin_id::building_stone, .count = 20000}}));
  struct Card {
    const char* pic;
    const char* count;
    bool dot;
  };
  const Card cards[] = {{"wid2", "8", false}, {"wid13", "0", false}, {"wid12", "2w", false}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(shown(b.card(i)));
    EXPECT_EQ(b.card(i)->image_child(2)->picture, cards[i].pic);
    EXPECT_EQ(b.card(i)->text_child(0)->text, cards[i].count);
    EXPECT_EQ(shown(b.card(i)->last_image()), cards[i].dot);
  }
  EXPECT_FALSE(shown(b.card(3)));
  EXPECT_FALSE(shown(b.z.text(slot::txt::bag_empty)));

  b.z.add_wupin(wupin_id::crystal_bag, 1);
  // Clicking the mode that is already active redraws the cards, which the new count needs in order
  // to show its dot.
  b.z.button(slot::but::bag_mode_items)->click();
  EXPECT_TRUE(shown(b.card(1)->last_image())) << "a usable item with a count carries its dot";
}

TEST(Bag, AnEmptyBagSaysSoAndAFullOneKeepsMakingCards) {
  Bag b;
  b.z.wp_data.wupin_sz.clear();
  b.open();
  EXPECT_TRUE(shown(b.z.text(slot::txt::bag_empty)));
  EXPECT_EQ(b.list().count(), 0u);
  // Cards made earlier may still exist for an empty list, but they have to be hidden.
  for (lv::Control* c : b.z.list_button_wupin) EXPECT_FALSE(shown(c));

  for (int e = 0; e < 45; ++e) b.z.zhuangbei_data.zb_sz.push_back({.pinzhi = e % 5, .shiyong = -1, .jinneng = {1}});
  b.z.button(slot::but::bag_mode_emblems)->click();
  ASSERT_EQ(b.list().count(), 45u);
  // Read before entry 44 is fetched, because that scrolls the list and may reuse the card of entry
  // 0.
  const float top = b.entry(0)->pos.y;
  lv::Control* last = b.entry(44);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(shown(last));
  EXPECT_EQ(last->text_child(0)->text, "凌风铭文");
  EXPECT_LT(last->pos.y, top) << "later cards go below, for the list to scroll";
  last->click();
  EXPECT_TRUE(shown(b.z.button(slot::but::emblem_panel)));
}

TEST(Bag, TheDetailPanelNamesTheItemAndOffersUseOnlyForUsableOnes) {
  Bag b;
  b.z.wp_data.wupin_sz = {{.wid = wupin_id::crystal_bag, .count = 3}, {.wid = wupin_id::contract, .count = 1}};
  b.open();
  b.card(0)->click();
  EXPECT_TRUE(shown(b.z.button(slot::but::item_panel)));
  EXPECT_EQ(b.z.text(slot::txt::item_name)->text, "水晶袋");
  EXPECT_EQ(b.z.text(slot::txt::item_description)->text, "一袋水晶使用之后可以获得200水晶。");
  EXPECT_TRUE(shown(b.z.button(slot::but::item_use)));
  b.card(1)->click();
  EXPECT_FALSE(shown(b.z.button(slot::but::item_use)));
}

TEST(Bag, UsingItemsPaysTheWholeStack) {
  Bag b;
  b.z.wp_data.wupin_sz = {{.wid = wupin_id::crystal_bag, .count = 3}, {.wid = wupin_id::farm_stone, .count = 2}, {.wid = wupin_id::harvest_pack, .count = 2}};
  b.open();
  const int64_t before = b.crystals();
  b.use(0);
  EXPECT_EQ(b.crystals(), before + 600);
  EXPECT_TRUE(b.notice("获得水晶:600"));
  EXPECT_EQ(b.z.wupin_count(wupin_id::crystal_bag), 0);
  // Because the spent stack keeps its card, the later items stay at positions 1 and 2 for the
  // calls below.
  EXPECT_TRUE(shown(b.card(0))) << "a spent stack stays listed";
  EXPECT_FALSE(shown(b.z.button(slot::but::item_panel)));

  b.use(1);
  EXPECT_EQ(b.z.shangdian_data.nt_add, 2);
  // The base limit of 30 plus one level for each of the two stones.
  EXPECT_EQ(b.z.nongtian_max(), 32);
  EXPECT_TRUE(b.notice("农田最大等级提升:2级"));

  b.use(2);  // no plots yet: the packs are kept
  EXPECT_TRUE(b.notice("农田为空,暂不支持使用"));
  EXPECT_EQ(b.z.wupin_count(wupin_id::harvest_pack), 2);
  EXPECT_EQ(b.z.wupin_count(wupin_id::gold), 0);

  b.z.nongtian_sz.nongtian_sz = {{.level = 3, .style = 0}};
  b.use(2);
  // Two packs of 20 harvests each, at 3000 gold per harvest for a level 3 plot of style 0, give
  // 120000. Experience stays at 0 because there is no plot of style 1.
  EXPECT_EQ(b.z.wupin_count(wupin_id::gold), 2 * 20 * 3000);
  EXPECT_EQ(b.z.wupin_count(wupin_id::experience), 0);
  EXPECT_EQ(b.z.wupin_count(wupin_id::harvest_pack), 0);
  EXPECT_TRUE(b.notice("使用成功"));
  EXPECT_TRUE(b.feed_has("<color=#BF8E4B><color=#9D2980>使用成功:</color>收获啦,获得金币:<color=#9D2980>120000"
                         "</color>,获得经验:<color=#9D2980>0</color>.</color>"));
  EXPECT_NE(b.read("shangdian.json").find("\"nt_add\": 2"), std::string::npos);
}

TEST(Bag, TheEmblemPanelListsBonusSkillsAndWearer) {
  Bag b;
  const int32_t hero = b.z.juese_data->juese_sz[0].id;
  // Adding 100000 to a hero id puts the emblem in that hero's socket 1. The second emblem names id
  // 77, which no hero in the record has.
  b.z.zhuangbei_data.zb_sz = {{.pinzhi = 2, .shiyong = 100000 + hero, .jinneng = {21}},
                              {.pinzhi = 0, .shiyong = 100000 + 77, .jinneng = {3, 30}}};
  b.open();
  b.z.button(slot::but::bag_mode_emblems)->click();
  EXPECT_EQ(b.card(0)->text_child(1)->text, "穿");

  b.card(0)->click();
  EXPECT_EQ(b.z.text(slot::txt::emblem_name)->text, "霜雪文耀");
  // The panel has two skill rows, so an emblem with one skill still ends in a blank row. The bonus
  // follows pinzhi: 8% at 2 here, and 4% at 0 for the other emblem.
  EXPECT_EQ(b.z.text(slot::txt::emblem_lines)->text,
            "<color=#877F7F>  基础属性:</color>\n     攻击:+8%          血量:+8%     \n\n"
            "<color=#877F7F>  文耀技能:</color>\n     高级狂暴:提高暴击30%\n     \n");
  // The wearer is found by id, but her name comes from the hero table at her jid.
  EXPECT_EQ(b.z.text(slot::txt::emblem_owner)->text,
            globe::juese_gouzao_sz[b.z.juese_data->juese_sz[0].jid].name + "已穿戴");

  b.card(1)->click();  // its wearer is gone
  EXPECT_EQ(b.z.text(slot::txt::emblem_owner)->text, "");
  EXPECT_EQ(b.z.text(slot::txt::emblem_lines)->text,
            "<color=#877F7F>  基础属性:</color>\n     攻击:+4%          血量:+4%     \n\n"
            "<color=#877F7F>  文耀技能:</color>\n     初级回春:回合开始时,恢复自身生命上限5%的生命值\n"
            "     极品武力:伤害提高50%\n");
}

}  // namespace

namespace {

TEST(Bag, SwitchingModesWhileScrolledRebindsEveryCardInSight) {
  Bag b;
  b.z.wp_data.wupin_sz = {{.wid = wupin_id::contract, .count = 5}, {.wid = wupin_id::crystal_bag, .count = 1}, {.wid = wupin_id::building_stone, .count = 7}};
  // Enough emblems that the last one is far below the first screen, so reaching it makes the list
  // reuse its cards.
  for (int e = 0; e < 120; ++e) b.z.zhuangbei_data.zb_sz.push_back({.pinzhi = e % 5, .shiyong = -1, .jinneng = {1}});
  b.open();
  b.z.button(slot::but::bag_mode_emblems)->click();
  ASSERT_NE(b.entry(119), nullptr);
  // A position above 0 shows that the list really has scrolled; without that the mode change below
  // would prove little.
  ASSERT_GT(b.z.container(slot::box::bag_entries)->pos.y, 0);
  // 119 % 5 is 4, which gives the picture its number.
  EXPECT_EQ(b.entry(119)->image_child(2)->picture, "wenyao4");

  b.z.button(slot::but::bag_mode_items)->click();
  EXPECT_EQ(b.z.container(slot::box::bag_entries)->pos.y, 0) << "the other mode starts at its top";
  ASSERT_EQ(b.list().count(), 3u);
  const char* pics[] = {"wid2", "wid13", "wid12"};
  int shown_cards = 0;
  for (lv::Control* c : b.z.list_button_wupin) {
    if (!shown(c)) continue;
    ++shown_cards;
    // After scrolling, the order of list_button_wupin says nothing about which entry a card shows,
    // so the list is asked. Picture and position are then checked against that entry.
    auto i = b.list().index_of(*c);
    ASSERT_TRUE(i.has_value());
    EXPECT_EQ(c->image_child(2)->picture, pics[*i]);
    EXPECT_EQ(c->pos, b.list().place(*i));
  }
  // Exactly three visible cards means that no emblem card from the scrolled list was left on the
  // screen.
  EXPECT_EQ(shown_cards, 3);
}

}  // namespace
