// The hero tab with a roster of hundreds: the cards in sight, at the top and scrolled, are those
// of the whole roster in the tab's order; an opening after any change to a hero shows the change;
// a scripted click far down the list opens the hero its card shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "adventure/adventure_rig.h"
#include "engine/recycling_list.h"
#include "engine/script_runner.h"
#include "engine/scroll_view.h"
#include "heroes/xingxing.h"

namespace {

constexpr int kHeroes = 300;

struct BigRoster : AdventureRig {
  BigRoster() {
    auto& j = *game->juese_data;
    // Levels repeat, so the stars, the catalogue id and the id all take part in the order.
    for (int i = 1; i < kHeroes; ++i)
      j.juese_sz.push_back({.level = 1 + i % 37, .xingxing = i % 6, .jid = i % 15, .id = j.max_id++, .juexing = i % 3});
  }
  lv::Control& box() { return *game->container(slot::box::hero_cards); }
  lv::RecyclingList& list() { return *lv::RecyclingList::in(box()); }
  // The roster in the tab's order, worked out apart from the game: highest level first, then stars,
  // catalogue id and id.
  std::vector<juese> expected() const {
    std::vector<juese> v = game->juese_data->juese_sz;
    std::stable_sort(v.begin(), v.end(), [](const juese& a, const juese& b) {
      return std::tie(a.level, a.xingxing, a.jid, a.id) > std::tie(b.level, b.xingxing, b.jid, b.id);
    });
    return v;
  }
  // Every card with an entry shows that entry's hero, and the entries in sight all have a card.
  void expect_cards(const std::string& when) {
    const std::vector<juese> want = expected();
    ASSERT_EQ(list().count(), want.size()) << when;
    size_t cards = 0;
    for (lv::Control* c : game->list_button_juese) {
      auto i = list().index_of(*c);
      if (!i) continue;
      ++cards;
      const juese& h = want[*i];
      EXPECT_EQ(c->text_child(0)->text, "Lv " + std::to_string(h.level)) << when << ", entry " << *i;
      EXPECT_EQ(c->text_child(1)->text, xingxing_color[h.xingxing]) << when << ", entry " << *i;
      EXPECT_EQ(c->image_child(1)->picture, "juese/" + std::to_string(h.jid)) << when << ", entry " << *i;
      EXPECT_EQ(game->juese_id_sz[*i], h.id) << when << ", entry " << *i;
    }
    EXPECT_GE(cards, 25u) << when << ": five rows in sight";
    EXPECT_LE(game->list_button_juese.size(), 40u) << when << ": cards are made for the sight, not the roster";
  }
  void reopen() {
    game->candai_dis(2);
    game->candai_dis(0);
  }
};

TEST(HeroTabList, TheCardsInSightAreTheRostersInOrderAtTheTopAndScrolled) {
  BigRoster r;
  zhuye& z = *r.game;
  z.candai_dis(0);
  r.expect_cards("at the top");
  lv::Control* view = lv::scroll_view_of(&r.box());
  ASSERT_NE(view, nullptr);
  // Sixty rows: a 15 margin, 59 pitches and the last card, less the sight.
  EXPECT_FLOAT_EQ(lv::scroll_limit(*view), 15 + 59 * 234.0f + 220 - 1184);
  for (float y : {2000.0f, 7000.5f, 1e9f}) {
    lv::scroll_to(*view, y);
    r.expect_cards("scrolled to " + std::to_string(y));
  }
  r.reopen();  // the place in the list is kept
  EXPECT_FLOAT_EQ(r.box().pos.y, lv::scroll_limit(*view));
  r.expect_cards("opened again at the end");
}

TEST(HeroTabList, AnOpeningAfterAChangeToAnyHeroShowsIt) {
  BigRoster r;
  zhuye& z = *r.game;
  z.candai_dis(0);
  auto& sz = z.juese_data->juese_sz;
  const struct {
    const char* what;
    std::function<void(std::vector<juese>&)> change;
  } cases[] = {
      {"the last hero's level", [](auto& v) { v.back().level = 500; }},
      {"a hero's stars", [](auto& v) { v[40].xingxing = 5; }},
      {"a hero's catalogue id", [](auto& v) { v[7].jid = 14; }},
      {"a new hero", [](auto& v) { v.push_back({.level = 38, .xingxing = 0, .jid = 3, .id = 9000, .juexing = 0}); }},
      {"a hero gone", [](auto& v) { v.erase(v.begin() + 3); }},
      {"another screen's order", [&z](auto&) { z.shangzhen_dis(); }},
  };
  for (const auto& c : cases) {
    lv::scroll_to(*lv::scroll_view_of(&r.box()), 0);
    c.change(sz);
    r.reopen();
    r.expect_cards(c.what);
  }
  EXPECT_EQ(sz, r.expected()) << "the roster itself is left in the tab's order, as it always was";
}

TEST(HeroTabList, AScriptClickFarDownOpensTheHeroItsCardShows) {
  BigRoster r;
  zhuye& z = *r.game;
  z.candai_dis(0);
  const std::vector<juese> want = r.expected();
  for (int i : {263, 4, 299}) {
    std::string err;
    lv::ScriptCommand c;
    ASSERT_TRUE(lv::parse_script_line("click list_button_juese " + std::to_string(i), c, err)) << err;
    ASSERT_TRUE(lv::run_command(*r.host, c, err)) << err;
    EXPECT_EQ(z.xuanzhong_id, want[i].id) << "entry " << i;
    EXPECT_TRUE(shown(z.button(slot::but::hero_detail_panel)));
    z.button(slot::but::hero_detail_close)->click();
  }
}

}  // namespace
