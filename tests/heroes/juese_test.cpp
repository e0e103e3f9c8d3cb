/*
 * Follows the owned heroes through the starter choice, the six lineup places, the two sort orders,
 * the hero tab with its filter and gallery, and the tab bar. The tests click controls or call the
 * game's methods, then read back the record, the controls and, for the lineup, the saved file.
 * Opening the hero list or the lineup chooser sorts the roster itself, so a position in it is good
 * until the next such opening, while an id stays with its hero.
 */
#include <gtest/gtest.h>

#include "adventure/adventure_rig.h"
#include "engine/script_runner.h"
#include "engine/scroll_view.h"

namespace {

// A started game with its starter, and more heroes on demand; the lineup starts empty.
struct Roster : AdventureRig {
  // An empty place holds -1, since 0 is a real id: the starter's.
  Roster() { game->juese_data->shangzheng.fill(-1); }
  // A new owned hero; returns its id.
  int32_t add(int32_t level, int32_t xingxing = 3, int32_t jid = 0) {
    auto& j = *game->juese_data;
    j.juese_sz.push_back({.level = level, .xingxing = xingxing, .jid = jid, .id = j.max_id, .juexing = 0});
    // The hero takes the current max_id and the counter then moves on, so ids do not repeat: after
    // the starter's 0 the first hero added gets 1.
    return j.max_id++;
  }
  const std::array<int32_t, 6>& places() const { return game->juese_data->shangzheng; }
};

TEST(Starter, TheChoiceCreatesOneHeroStandingInTheLineupsFirstPlace) {
  // This test uses the plainer rig because it needs a game in which the starter has not been
  // chosen yet.
  GameRig g;
  g.start();
  zhuye& z = *g.z;
  ASSERT_TRUE(shown(z.button(slot::but::starter_panel)));
  z.button(slot::but::starter_1)->click();
  ASSERT_TRUE(z.juese_data.has_value());
  ASSERT_EQ(z.juese_data->juese_sz.size(), 1u);
  EXPECT_EQ(z.juese_data->juese_sz[0], (juese{.level = 2, .xingxing = 3, .jid = 1, .id = 0, .juexing = 0}));
  EXPECT_EQ(z.juese_data->shangzheng, (std::array<int32_t, 6>{0, -1, -1, -1, -1, -1}));
  // The counter holds the next free id, one past the starter's 0.
  EXPECT_EQ(z.juese_data->max_id, 1);
  EXPECT_EQ(z.juese_data->max_level, 1);
  EXPECT_FALSE(shown(z.button(slot::but::starter_panel)));
  EXPECT_TRUE(g.has("juese.json"));
}

TEST(Lineup, AFullLineupRefusesASeventhAndARemovalLeavesAGapThatIsFilledFirst) {
  Roster r;
  zhuye& z = *r.game;
  // Levels 10 to 15 all stand above the starter's 2, so six clicks on the first cards fill the
  // lineup and leave the starter out.
  for (int i = 0; i < 6; ++i) r.add(10 + i);
  z.shangzhen_dis();  // highest level first: the starter (level 2) is card 6
  for (int c = 0; c < 6; ++c) z.shangzhen_click(c);
  // A copy, not a reference: places() shows the live lineup, which the next clicks may change.
  const auto full = r.places();
  const std::string saved = r.read("juese.json");

  z.shangzhen_click(6);
  EXPECT_TRUE(r.notice("上阵满了啊"));
  EXPECT_EQ(r.places(), full);
  // The refused click must leave the saved file as it was, byte for byte.
  EXPECT_EQ(r.read("juese.json"), saved);

  z.shangzhen_click(2);  // out again: its place stays empty, nobody moves up
  auto gap = full;
  gap[2] = -1;
  EXPECT_EQ(r.places(), gap);
  // On a card, image child 5 marks a hero who is in the lineup; on a lineup place, image child 4
  // is shown while the place is empty.
  EXPECT_FALSE(shown(list_entry(z, slot::box::lineup_cards, 2)->image_child(5)));
  EXPECT_TRUE(shown(z.image(slot::img::lineup_place(2))->image_child(4)));

  // The chooser sorted the roster itself, so card 6 and roster entry 6 are the same hero.
  const int32_t starter = z.juese_data->juese_sz[6].id;
  z.shangzhen_click(6);
  EXPECT_EQ(r.places()[2], starter);
  EXPECT_TRUE(shown(list_entry(z, slot::box::lineup_cards, 6)->image_child(5)));
  EXPECT_FALSE(shown(z.image(slot::img::lineup_place(2))->image_child(4)));
  EXPECT_EQ(z.image(slot::img::lineup_place(2))->text_child(0)->text, "Lv.2");
  EXPECT_NE(r.read("juese.json"), saved);

  z.qingkong_shangzhen();
  EXPECT_EQ(r.places(), (std::array<int32_t, 6>{-1, -1, -1, -1, -1, -1}));
}

TEST(Lineup, WithFiveHundredHeroesAnyOfThemCanBePlaced) {
  Roster r;
  zhuye& z = *r.game;
  // Levels run from 1000 down to 502, so once sorted card i shows 1000 - i, up to card 498.
  for (int i = 0; i < 499; ++i) r.add(1000 - i);  // the starter, at level 2, is the last card
  z.qingkong_shangzhen();  // opens the chooser with nobody placed
  EXPECT_LT(z.list_button_juese_xz.size(), 100u) << "only the cards in sight are made";
  for (size_t i : {0, 39, 40, 250, 498, 499}) {
    lv::Control* card = list_entry(z, slot::box::lineup_cards, i);
    ASSERT_NE(card, nullptr) << i;
    EXPECT_TRUE(shown(card)) << i;
    EXPECT_EQ(card->text_child(0)->text, "Lv." + std::to_string(i == 499 ? 2 : 1000 - i)) << i;
  }
  // One past the last of the 500 entries, so there is no card to give.
  EXPECT_EQ(list_entry(z, slot::box::lineup_cards, 500), nullptr);
  // A tap on a card far down, scrolled to as a player would, puts that heroine in the lineup.
  for (int i : {499, 321}) {
    std::string err;
    lv::ScriptCommand c;
    ASSERT_TRUE(lv::parse_script_line("click list_button_juese_xz " + std::to_string(i), c, err)) << err;
    ASSERT_TRUE(lv::run_command(*r.host, c, err)) << err;
  }
  // Places fill in the order of the clicks: card 499, the starter with id 0, takes the first, and
  // card 321, at level 679, the second.
  EXPECT_EQ(r.places()[0], 0) << "the starter";
  EXPECT_EQ(r.places()[1], z.juese_data->juese_sz[321].id);
  EXPECT_EQ(z.juese_data->juese_sz[321].level, 1000 - 321);
  EXPECT_TRUE(shown(list_entry(z, slot::box::lineup_cards, 499)->image_child(5)));
}

// Heroes as (level, stars, catalogue id, id) in the order a list shows them.
using Row = std::array<int32_t, 4>;
// The id is part of each row, so heroes alike in level, stars and catalogue id can still be told
// apart.
std::vector<Row> rows(const std::vector<juese>& sz) {
  std::vector<Row> out;
  for (const juese& j : sz) out.push_back({j.level, j.xingxing, j.jid, j.id});
  return out;
}

TEST(Order, TheHeroTabAndTheChooserSortTheirOwnWays) {
  Roster r;
  zhuye& z = *r.game;
  z.juese_data->juese_sz.clear();
  // level, stars, catalogue id, id
  const Row heroes[] = {{5, 3, 2, 0}, {5, 4, 1, 1}, {5, 3, 9, 2}, {5, 3, 2, 3}, {7, 0, 0, 4}};
  for (const Row& h : heroes)
    z.juese_data->juese_sz.push_back({.level = h[0], .xingxing = h[1], .jid = h[2], .id = h[3], .juexing = 0});

  // The hero tab goes by level, then stars, then catalogue id, then id, the highest first in each.
  // Ids 3 and 0 agree in all but the id, so 3 comes first.
  z.juese_dis();
  EXPECT_EQ(rows(z.juese_data->juese_sz),
            (std::vector<Row>{{7, 0, 0, 4}, {5, 4, 1, 1}, {5, 3, 9, 2}, {5, 3, 2, 3}, {5, 3, 2, 0}}));
  // Entry i is the id of the hero on card i, which ties a card back to the record.
  EXPECT_EQ(z.juese_id_sz, (std::vector<int32_t>{4, 1, 2, 3, 0}));
  EXPECT_EQ(z.list_button_juese[1]->text_child(0)->text, "Lv 5");
  EXPECT_EQ(z.text(slot::txt::hero_count)->text, "数量: 5/500");

  // The chooser goes by level and then by id, both from the highest, and passes over stars: at
  // level 5 the ids run 3, 2, 1, 0, though id 1 has the most stars.
  z.shangzhen_dis();
  EXPECT_EQ(rows(z.juese_data->juese_sz),
            (std::vector<Row>{{7, 0, 0, 4}, {5, 3, 2, 3}, {5, 3, 9, 2}, {5, 4, 1, 1}, {5, 3, 2, 0}}));
  // The result is a position in the present order, so it changes with each sort; an id nobody has
  // gives -1.
  EXPECT_EQ(z.ret_juese_sz(1), 3);
  EXPECT_EQ(z.ret_juese_sz(77), -1);
}

TEST(Order, TheChooserOrdersExtremeLevelsFromAHostileSaveWithoutOverflow) {
  Roster r;
  zhuye& z = *r.game;
  z.juese_data->juese_sz.clear();
  // An order found by subtracting levels would fail here: INT32_MAX less INT32_MIN does not fit in
  // 32 bits. The ids run opposite to the levels, so letting them lead would show too.
  const Row heroes[] = {{INT32_MIN, 0, 0, INT32_MAX}, {INT32_MAX, 0, 1, INT32_MIN}, {1, 0, 2, 0}};
  for (const Row& h : heroes)
    z.juese_data->juese_sz.push_back({.level = h[0], .xingxing = h[1], .jid = h[2], .id = h[3], .juexing = 0});
  z.shangzhen_dis();
  EXPECT_EQ(rows(z.juese_data->juese_sz),
            (std::vector<Row>{{INT32_MAX, 0, 1, INT32_MIN}, {1, 0, 2, 0}, {INT32_MIN, 0, 0, INT32_MAX}}));
}

TEST(HeroTab, TheClassFilterAndTheGallery) {
  Roster r;
  zhuye& z = *r.game;
  r.add(9, 3, 7);  // class 0
  r.add(8, 3, 2);  // class 4
  r.add(7, 3, 12);  // class 4
  z.candai_dis(0);
  // The filter's number is one above the class, so 5 picks class 4. Heroes 2 and 3 remain, at
  // levels 8 and 7.
  z.juese_dis_all(5);
  EXPECT_EQ(z.juese_id_sz, (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(shown(z.list_button_juese[1]));
  // Cards beyond the filtered entries may stay in the list but must be hidden.
  EXPECT_FALSE(shown(z.list_button_juese[2]));
  EXPECT_EQ(z.text(slot::txt::hero_count)->text, "数量: 4/500");  // the count line keeps the whole roster

  z.button(slot::but::hero_tab_gallery)->click();
  EXPECT_EQ(z.juese_chakan_int, 1);
  // The gallery counts the 15 catalogue entries, whatever the roster holds.
  EXPECT_EQ(z.text(slot::txt::hero_count)->text, "数量: 15/15");
  EXPECT_FALSE(shown(z.image(slot::img::owned_list_extra)));
  EXPECT_EQ(z.list_button_juese[14]->text_child(0)->text, globe::juese_gouzao_sz[14].name);
  z.juese_dis_all(1);  // filters do nothing in the gallery
  // The filter set before the gallery was opened is still the recorded one.
  EXPECT_EQ(z.chakan_int, 5);
  EXPECT_EQ(z.text(slot::txt::hero_count)->text, "数量: 15/15");

  z.button(slot::but::hero_tab_owned)->click();
  EXPECT_EQ(z.juese_chakan_int, 0);
  // Going back to the owned heroes clears the filter to 0, which lists the whole roster.
  EXPECT_EQ(z.chakan_int, 0);
  EXPECT_EQ(z.juese_id_sz.size(), 4u);
}

TEST(HeroTab, EveryHeroIsOnOneScrolledListAndAFilterStartsAtItsTop) {
  Roster r;
  zhuye& z = *r.game;
  // With the starter this makes 30 heroes, six rows of five.
  for (int i = 0; i < 29; ++i) r.add(50);
  z.candai_dis(0);
  ASSERT_EQ(z.list_button_juese.size(), 30u);
  for (lv::Control* c : z.list_button_juese) EXPECT_TRUE(shown(c));
  // Cards 29 and 4 are both the fifth in their rows, 29 % 5 being 4, so they share a column. Lower
  // rows have smaller y.
  EXPECT_EQ(z.list_button_juese[29]->pos.x, z.list_button_juese[4]->pos.x);
  EXPECT_LT(z.list_button_juese[29]->pos.y, z.list_button_juese[24]->pos.y);
  lv::Control* box = z.container(slot::box::hero_cards);
  lv::Control* view = lv::scroll_view_of(box);
  ASSERT_NE(view, nullptr);
  EXPECT_GT(lv::scroll_limit(*view), 0) << "six rows do not fit";
  lv::scroll_into_view(*z.list_button_juese[29]);
  EXPECT_GT(box->pos.y, 0);
  z.button(slot::but::hero_detail_close)->click();  // back from a hero: the place is kept
  EXPECT_GT(box->pos.y, 0);
  // Scrolling moves the box up from y = 0, so a return to 0 is the top of the list.
  z.juese_dis_all(2);
  EXPECT_EQ(box->pos.y, 0);
}

TEST(TabBar, SwitchingShowsTheTabsPanelAndTheCurrentTabDoesNothing) {
  Roster r;
  zhuye& z = *r.game;
  z.candai_dis(2);  // already the map
  EXPECT_FALSE(shown(z.button(slot::but::heroes_tab_panel)));
  z.candai_dis(0);
  EXPECT_TRUE(shown(z.button(slot::but::heroes_tab_panel)));
  EXPECT_TRUE(shown(z.button(slot::but::tab_heroes)->image_child(1)));
  EXPECT_FALSE(shown(z.button(slot::but::tab_map)->image_child(1)));
  std::swap(z.juese_data->juese_sz.front(), z.juese_data->juese_sz.back());
  r.add(1);
  z.candai_dis(0);
  // The roster now holds two heroes, yet the list of ids still has one: choosing the tab already
  // open leaves its cards alone.
  EXPECT_EQ(z.juese_id_sz.size(), 1u);  // no refresh
  z.candai_dis(2);
  // The map is not among the tabs with a panel in this list, so going there hides them all.
  for (lv::Control* p : z.list_button_candan) EXPECT_FALSE(shown(p));
}

}  // namespace
