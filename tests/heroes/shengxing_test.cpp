// Star-up: which heroes each slot offers, choosing them, raising the hero, and the top star.

#include <gtest/gtest.h>

#include "adventure/adventure_rig.h"
#include "catalogue/globe.h"
#include "heroes/shengxing_guize.h"

namespace {

using namespace slot;

// Catalogue classes: heroes 0, 1 and 5 are class 1; hero 3 is class 2.
TEST(StarUpRules, WhoMayFillEachSlot) {
  globe::chushihua_juese();  // the classes come from the catalogue
  // The hero to be raised. Rows that use H ask for star index 3; the later rows bring their own
  // hero, because the stars asked for depend on hers.
  const juese H{.level = 10, .xingxing = 3, .jid = 0, .id = 1, .juexing = 0};
  // Holds hero ids, with -1 for an empty place; only id 7 is in the lineup.
  const std::array<int32_t, 6> lineup{7, -1, -1, -1, -1, -1};
  const std::vector<int32_t> none, chose9{9};
  struct Case {
    const char* what;
    juese h, s;
    int slot;
    const std::vector<int32_t>* other;  // chosen in another slot
    bool ok;
  } cases[] = {
      {"the same hero for slot 0", H, {.level = 1, .xingxing = 3, .jid = 0, .id = 2}, 0, &none, true},
      {"another hero for slot 0", H, {.level = 1, .xingxing = 3, .jid = 1, .id = 2}, 0, &none, false},
      {"slot 0 at other stars", H, {.level = 1, .xingxing = 4, .jid = 0, .id = 2}, 0, &none, false},
      {"the same class for slot 1", H, {.level = 1, .xingxing = 3, .jid = 5, .id = 2}, 1, &none, true},
      {"another class for slot 1", H, {.level = 1, .xingxing = 3, .jid = 3, .id = 2}, 1, &none, false},
      {"anyone at the stars for slot 2", H, {.level = 1, .xingxing = 3, .jid = 3, .id = 2}, 2, &none, true},
      {"the raised hero never", H, H, 2, &none, false},
      {"a hero in the lineup never", H, {.level = 1, .xingxing = 3, .jid = 3, .id = 7}, 2, &none, false},
      {"a hero chosen in another slot", H, {.level = 1, .xingxing = 3, .jid = 0, .id = 9}, 2, &chose9, false},
      {"slot 0 above star index 4 asks for 4", {.level = 150, .xingxing = 6, .jid = 0, .id = 1},
       {.level = 1, .xingxing = 4, .jid = 0, .id = 2}, 0, &none, true},
      {"slot 2 at star index 10 asks for 9", {.level = 400, .xingxing = 10, .jid = 0, .id = 1},
       {.level = 1, .xingxing = 9, .jid = 3, .id = 2}, 2, &none, true},
      {"and not for 10", {.level = 400, .xingxing = 10, .jid = 0, .id = 1},
       {.level = 1, .xingxing = 10, .jid = 3, .id = 2}, 2, &none, false},
  };
  for (const Case& c : cases) {
    std::array<const std::vector<int32_t>*, 3> chosen{&none, &none, &none};
    // The other list goes to the next slot round, so slot 2 uses slot 0. It must not be the slot
    // being asked about, since the rule concerns heroes taken elsewhere.
    chosen[(c.slot + 1) % 3] = c.other;
    EXPECT_EQ(shengxing::houxuan(c.h, c.s, c.slot, lineup, chosen), c.ok) << c.what;
  }
  // xuyao gives how many heroes a slot needs at a star index, yaoqiu_xing the star index they must
  // have.
  EXPECT_EQ(shengxing::xuyao(3, 1), 2);
  EXPECT_EQ(shengxing::xuyao(6, 0), 2);
  EXPECT_EQ(shengxing::yaoqiu_xing(11, 2), 9);
}

// The starter (hero 0, class 1, star index 3) and a roster to raise her with.
struct StarUp : ::testing::Test, AdventureRig {
  zhuye& z = *game;
  // Takes the next free id and moves max_id on, as ids must stay unique; the id returned is the
  // one just stored.
  int32_t add(int32_t jid, int32_t xingxing, int32_t level = 1) {
    auto& j = *z.juese_data;
    j.juese_sz.push_back({.level = level, .xingxing = xingxing, .jid = jid, .id = j.max_id, .juexing = 0});
    return j.max_id++;
  }
  void open_starter() {
    z.candai_dis(0);
    // The hero list is sorted, so the starter's place is not fixed. juese_id_sz runs parallel to
    // the buttons and is searched for her id 0.
    for (size_t i = 0; i < z.juese_id_sz.size(); ++i)
      if (z.juese_id_sz[i] == 0) z.list_button_juese[i]->click();
    z.button(but::detail_page_star_up)->click();
  }
  // Opens slot s and chooses its first n candidates.
  void choose(int s, int n) {
    z.button(but::star_need(s))->click();
    for (int i = 0; i < n; ++i) list_entry(z, box::star_materials, i)->click();
  }
  bool owns(int32_t id) { return z.ret_juese_sz(id) >= 0; }
};

TEST_F(StarUp, FourChosenHeroesRaiseTheStarterFromFourGoldStarsToFive) {
  // What star index 3 needs: one of the same hero, two of her class and one of any kind.
  const int32_t twin = add(0, 3), mate1 = add(1, 3), mate2 = add(5, 3), any = add(3, 3);
  add(1, 4);  // wrong stars: never offered
  open_starter();
  z.button(but::star_need(1))->click();
  EXPECT_TRUE(shown(z.button(but::star_chooser_panel)));
  EXPECT_EQ(z.container(box::star_materials)->pos.y, 0);
  // Twin, mate1 and mate2 are offered; any is of class 2 and the last hero added has the wrong
  // stars.
  EXPECT_EQ(z.p_juese_sz.size(), 3u) << "the twin is of class 1 too";
  EXPECT_EQ(list_entry(z, box::star_materials, 3), nullptr);
  z.shengxing_click(40);  // a hidden card
  EXPECT_TRUE(z.shengxing2.empty());

  choose(0, 1);
  EXPECT_EQ(z.shengxing1, std::vector<int32_t>{twin});
  EXPECT_EQ(z.button(but::star_need(0))->text_child(1)->text, "1/1");
  list_entry(z, box::star_materials, 0)->click();  // the slot is full: a second tap takes her out again
  list_entry(z, box::star_materials, 0)->click();
  EXPECT_EQ(z.shengxing1, std::vector<int32_t>{twin});
  // Opened again to rebuild the candidates: a hero held by one slot must not be offered in
  // another, or she would be counted twice.
  z.button(but::star_need(1))->click();
  EXPECT_EQ(z.p_juese_sz.size(), 2u) << "the twin is taken in slot 0";
  list_entry(z, box::star_materials, 0)->click();
  list_entry(z, box::star_materials, 1)->click();
  choose(2, 1);
  EXPECT_EQ(z.shengxing3, std::vector<int32_t>{any});

  z.button(but::star_up)->click();
  EXPECT_TRUE(notice("升星成功!"));
  for (int32_t id : {twin, mate1, mate2, any}) EXPECT_FALSE(owns(id));
  // The roster has lost four heroes and been sorted, so the hero is looked up afresh; a pointer
  // taken earlier could be stale.
  const juese* h = z.xuanzhong_juese();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->id, 0) << "still the starter after the list was sorted again";
  EXPECT_EQ(h->xingxing, 4);
  EXPECT_EQ(z.text(txt::star_up_current)->text, "<color=#FFB700>★★★★★</color>");
  // Now at star index 4, whose cap is 100; the text announces the cap of the next star.
  EXPECT_EQ(z.text(txt::star_up_description)->text, "等级上限提升至: <color=#99E37D>145级</color>");
  EXPECT_TRUE(z.shengxing1.empty() && z.shengxing2.empty() && z.shengxing3.empty());
  EXPECT_EQ(read("juese.json").find("\"id\": " + std::to_string(any) + ","), std::string::npos) << "saved";
}

TEST_F(StarUp, AShortSlotOrAChosenHeroSentIntoTheLineupConsumesNobody) {
  add(0, 3);
  add(1, 3);
  add(5, 3);
  const int32_t any = add(3, 3);
  open_starter();
  choose(0, 1);
  choose(1, 2);
  // The starter and four others. Slots 0 and 1 are filled, so this count would drop if they were
  // consumed before slot 2 was checked.
  const size_t before = z.juese_data->juese_sz.size();
  z.button(but::star_up)->click();  // slot 2 empty
  EXPECT_TRUE(notice("角色需求不够啊!"));
  EXPECT_EQ(z.juese_data->juese_sz.size(), before);

  choose(2, 1);
  // She was a valid choice when tapped, so this passes only if star-up checks the chosen heroes
  // again before consuming them.
  z.juese_data->shangzheng[0] = any;  // the lineup took her meanwhile
  z.button(but::star_up)->click();
  EXPECT_EQ(z.juese_data->juese_sz.size(), before);
  EXPECT_EQ(z.xuanzhong_juese()->xingxing, 3);
}

TEST_F(StarUp, AnEmptyChooserSaysWhatItsSlotWouldTake) {
  // The starter is alone in the roster, so no slot has a candidate and each one shows its hint.
  open_starter();  // four gold stars: one of herself, two of her class, one of any kind
  const char* kinds[] = {"同名英雄", "同职业英雄", "任意英雄"};
  const int need[] = {1, 2, 1};
  for (int s = 0; s < 3; ++s) {
    z.shengxing_xuanze(s);
    EXPECT_EQ(z.text(txt::star_chooser_hint)->text, std::string("需要: ") + kinds[s] + " <color=#FFB700>★★★★</color> ×" +
                                                        std::to_string(need[s]) + ",上阵中的英雄不可选");
  }
}

TEST_F(StarUp, TheTopStarOffersNothingAndConsumesNobody) {
  z.juese_data->juese_sz[0].xingxing = 12;
  // Two copies of the same hero are there to be lost, so a star-up that went through would show in
  // the count.
  add(0, 4);
  add(0, 4);
  open_starter();
  EXPECT_EQ(z.text(txt::star_up_current)->text, "<color=#FFF400>✿</color>");
  EXPECT_EQ(z.text(txt::star_up_next)->text, "已达最高星级");
  EXPECT_EQ(z.text(txt::star_up_description)->text, "");
  for (int s = 0; s < 3; ++s) EXPECT_FALSE(shown(z.button(but::star_need(s))));
  // Called directly, since the slot buttons are hidden and cannot be tapped.
  z.shengxing_xuanze(0);
  EXPECT_FALSE(shown(z.button(but::star_chooser_panel)));
  z.button(but::star_up)->click();
  EXPECT_TRUE(notice("已达最高星级"));
  EXPECT_EQ(z.juese_data->juese_sz.size(), 3u);
  EXPECT_EQ(z.juese_data->juese_sz[0].xingxing, 12);
}

TEST_F(StarUp, AHeroGoneFromTheRosterLeavesEveryCommandHarmless) {
  open_starter();
  // The page stays open with its selection while the hero behind it is gone. Each command below
  // has to notice that there is no hero and return.
  z.juese_data->juese_sz.clear();  // a damaged save, or she was consumed elsewhere
  z.shengxing_xuanze(2);
  z.shengxing_click(0);
  z.shengxing_start();
  z.shengji();
  z.juese_tuibian(1);
  z.jineng_chakan(0);
  EXPECT_TRUE(z.juese_data->juese_sz.empty());
}

}  // namespace
