// Levelling: the cost of a level, the cap by stars, and the order of the three refusals.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adventure/adventure_rig.h"

namespace {

// Each row gives level, star index, experience and gold, then the expected notice and level. A
// level costs level * level * 100 of both, so 99 needs 980100 of each. The cap is checked before
// experience, and experience before gold: the row at level 100 with an empty purse must ask for
// stars, and the one short of both must ask for experience.
TEST(Levelling, CostsCapsAndRefusalsInOrder) {
  struct Case {
    const char* what;
    int32_t level, xingxing;
    int64_t jinyan, jinbi;
    const char* notice;  // "" when the level goes up
    int32_t after;
  } cases[] = {
      {"level 1 costs 100 of each, exactly enough", 1, 3, 100, 100, "", 2},
      {"level 10 costs 10000 of each", 10, 3, 10000, 10000, "", 11},
      {"experience is asked for first", 10, 3, 9999, 0, "经验不够啊", 10},
      {"then gold", 10, 3, 10000, 9999, "金币不够啊", 10},
      {"star index 4 at 99 may still reach 100", 99, 4, 980100, 980100, "", 100},
      {"at its cap the stars are asked for, however poor", 100, 4, 0, 0, "请先升星,才能继续升级.", 100},
      {"star index 3 shares the cap of 100", 100, 3, 1 << 30, 1 << 30, "请先升星,才能继续升级.", 100},
      {"a sixth star lifts it to 145", 144, 5, 1 << 30, 1 << 30, "", 145},
      {"the top star caps at 600", 600, 12, 1 << 30, 1 << 30, "请先升星,才能继续升级.", 600},
  };
  for (const Case& c : cases) {
    // A fresh rig for each row, because the purse, the highest level and the saved file would
    // otherwise carry over.
    AdventureRig r;
    zhuye& z = *r.game;
    juese& h = z.juese_data->juese_sz[0];
    // Written in memory only. The file keeps the starter's level 2 until a level-up saves it,
    // which is how the check on the saved level tells a refusal from a success.
    h.level = c.level;
    h.xingxing = c.xingxing;
    z.add_wupin(wupin_id::experience, c.jinyan);
    z.add_wupin(wupin_id::gold, c.jinbi);
    z.candai_dis(0);
    // Selects the hero; the level-up button acts on the one whose detail page is open.
    z.juese_click(0);
    const int64_t cost = int64_t{c.level} * c.level * 100;
    EXPECT_EQ(zhuye::shengji_need_jy(c.level), cost) << c.what;
    EXPECT_EQ(zhuye::shengji_need_jb(c.level), cost) << c.what;
    z.button(slot::but::level_up)->click();
    EXPECT_EQ(h.level, c.after) << c.what;
    const bool up = c.after > c.level;
    if (!up) {
      EXPECT_TRUE(r.notice(c.notice)) << c.what;
    }
    // A refusal takes nothing from either purse, even when only the gold is short.
    EXPECT_EQ(z.wupin_count(wupin_id::experience), up ? c.jinyan - cost : c.jinyan) << c.what;
    EXPECT_EQ(z.wupin_count(wupin_id::gold), up ? c.jinbi - cost : c.jinbi) << c.what;
    // max_level follows a level-up, not the level set by hand above, so after a refusal it is
    // still 1.
    EXPECT_EQ(z.juese_data->max_level, std::max(1, up ? c.after : 1)) << c.what;
    const auto saved = nlohmann::json::parse(r.read("juese.json"))["juese_sz"][0]["level"].get<int32_t>();
    EXPECT_EQ(saved, up ? c.after : 2) << c.what << ": the hero file is written only by a level-up";
    if (up) {
      EXPECT_EQ(z.text(slot::txt::detail_level)->text, "Lv " + std::to_string(c.after)) << c.what;
    }
  }
}

TEST(Levelling, TheHighestLevelOnlyGrows) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.juese_data->juese_sz[0].level = 1;
  z.juese_data->max_level = 50;
  // Exactly the price of going from level 1 to 2.
  z.add_wupin(wupin_id::experience, 100);
  z.add_wupin(wupin_id::gold, 100);
  z.candai_dis(0);
  z.juese_click(0);
  z.shengji();
  EXPECT_EQ(z.juese_data->juese_sz[0].level, 2);
  EXPECT_EQ(z.juese_data->max_level, 50);
}

// A hero on the detail panel with the given level, stars and purse.
struct Xiangqing : AdventureRig {
  zhuye& z = *game;
  // Points into the roster vector, so a test must not add or remove heroes while using h. It is
  // initialised from z and has to stay declared after it.
  juese& h = z.juese_data->juese_sz[0];
  Xiangqing(int32_t level, int32_t xingxing, int64_t jinyan, int64_t jinbi) {
    h.level = level;
    h.xingxing = xingxing;
    z.add_wupin(wupin_id::experience, jinyan);
    z.add_wupin(wupin_id::gold, jinbi);
    // Opened after level, stars and purse are set, so that the buttons are drawn with these
    // figures and a test can read their prices at once.
    z.candai_dis(0);
    z.juese_click(0);
  }
  // Counts the visible notices with exactly this text. A yes-or-no check could not tell one notice
  // from a batch that repeats it for every level it tried.
  int notices(const std::string& m) const {
    int n = 0;
    for (lv::Control* t : z.texts_list)
      if (t->group.alpha > 0 && t->text_child(1) && t->text_child(1)->text == m) ++n;
    return n;
  }
};

TEST(Levelling, ABatchCostsWhatItsSingleLevelsCostAndIsShownBeforeTheTap) {
  struct Case {
    slot::Button b;
    int32_t level, xingxing, after;
  } cases[] = {
      {slot::but::level_up_10, 1, 3, 11},
      {slot::but::level_up_10, 140, 5, 145},  // the cap comes first
      {slot::but::level_up_max, 1, 3, 100},
      {slot::but::level_up_max, 150, 12, 600},
  };
  // From 150 to 600 costs 7070632500 of each, more than 32 bits hold, so the purse is 64-bit and
  // far above it.
  constexpr int64_t kPurse = int64_t{1} << 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.b.n) + " from " + std::to_string(c.level));
    int64_t sum = 0;
    // The price of reaching after is paid on the levels below it: from 1 to 11 that is 100 * (1 +
    // 4 + ... + 100) = 38500.
    for (int32_t L = c.level; L < c.after; ++L) sum += zhuye::shengji_need_jy(L);
    // The same climb made by single taps in its own rig, as the measure for the batch.
    Xiangqing one(c.level, c.xingxing, kPurse, kPurse);
    while (one.h.level < c.after) one.z.button(slot::but::level_up)->click();
    EXPECT_EQ(one.z.wupin_count(wupin_id::experience), kPurse - sum);

    Xiangqing batch(c.level, c.xingxing, kPurse, kPurse);
    EXPECT_EQ(batch.z.button(c.b)->text_child(1)->text, "需" + globe::int_str(sum));
    // Writes still queued from the setup must go out first, or they would be counted as the
    // batch's own.
    batch.host->files().flush();
    const uint64_t writes = batch.host->files().writer()->writes();
    batch.z.button(c.b)->click();
    EXPECT_EQ(batch.h.level, c.after);
    EXPECT_EQ(batch.z.wupin_count(wupin_id::experience), one.z.wupin_count(wupin_id::experience));
    EXPECT_EQ(batch.z.wupin_count(wupin_id::gold), one.z.wupin_count(wupin_id::gold));
    EXPECT_EQ(batch.z.juese_data->max_level, c.after);
    EXPECT_EQ(nlohmann::json::parse(batch.read("juese.json"))["juese_sz"][0]["level"], c.after);  // flushes
    // One action: the hero file and the bag, once each.
    EXPECT_EQ(batch.host->files().writer()->writes() - writes, 2u);
  }
}

TEST(Levelling, ABatchStopsAtTheFirstRefusalAndSaysItOnce) {
  // The first row pays 100 + 400 + 900 and stands at level 4 with nothing left for the 1600 of the
  // next. The second pays 500 of 1399 gold, and the 899 left is one short of the 900 for level 3.
  // In both, the other purse is large, so only the named one can refuse.
  struct Case {
    const char* what;
    slot::Button b;
    int32_t level, xingxing;
    int64_t jinyan, jinbi;
    int32_t after;
    const char* notice;
  } cases[] = {
      {"experience for three levels", slot::but::level_up_10, 1, 3, 100 + 400 + 900, 1 << 30, 4, "经验不够啊"},
      {"gold for two", slot::but::level_up_max, 1, 3, 1 << 30, 100 + 400 + 899, 3, "金币不够啊"},
      {"five levels below the cap", slot::but::level_up_10, 95, 4, 1 << 30, 1 << 30, 100, "请先升星,才能继续升级."},
      {"at the cap already", slot::but::level_up_max, 100, 4, 1 << 30, 1 << 30, 100, "请先升星,才能继续升级."},
      {"nothing to pay with", slot::but::level_up_10, 10, 4, 0, 0, 10, "经验不够啊"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Xiangqing x(c.level, c.xingxing, c.jinyan, c.jinbi);
    // Taken before the tap: a batch that gains no level must leave the file exactly as it was.
    const std::string saved = x.read("juese.json");
    x.z.button(c.b)->click();
    EXPECT_EQ(x.h.level, c.after);
    EXPECT_EQ(x.notices(c.notice), 1);
    if (c.after == c.level) EXPECT_EQ(x.read("juese.json"), saved);
    else EXPECT_EQ(nlohmann::json::parse(x.read("juese.json"))["juese_sz"][0]["level"], c.after);
  }
}

TEST(Levelling, AtTheCapTheButtonsSaySo) {
  // The purse is empty as well, so the cap has to win over a price on the buttons.
  Xiangqing x(100, 4, 0, 0);
  for (slot::Button b : {slot::but::level_up, slot::but::level_up_10, slot::but::level_up_max})
    EXPECT_EQ(x.z.button(b)->text_child(1)->text, "已到上限");
}

}  // namespace
