// A recycling list: as many copies as the sight holds, bound to other entries as the view
// scrolls, taps that reach the entry a copy shows now, a count that changes while scrolled, and
// the script's click and dump on entries that had no copy.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/recycling_list.h"
#include "engine/script_runner.h"
#include "engine/scroll_view.h"
#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::Kind;
using lvtest::put;

// A 400-tall view centred on the canvas (tap y 760..1160) over a list of 100-tall rows, three to
// a row of 180 wide entries: 1000 entries, 334 rows.
struct Recycled : ::testing::Test {
  lvtest::TempDir dir;
  std::unique_ptr<lv::Host> host = lvtest::make_host(dir);
  Control* view = nullptr;
  Control* content = nullptr;
  Control* tmpl = nullptr;
  lv::RecyclingList* list = nullptr;
  int binds = 0;
  std::string tapped;

  void SetUp() override {
    view = put(host->scene().root(), Kind::Container, "view", 0, 0, 600, 400);
    view->scroll = true;
    content = put(*view, Kind::Container, "content", 0, 0, 600, 400);
    tmpl = put(*content, Kind::Button, "entry", 0, 0, 180, 100);
    tmpl->is_template = true;
    put(*tmpl, Kind::Text, "label", 0, 0, 180, 60);
    list = &lv::RecyclingList::of(*content, *tmpl, {.columns = 3, .pitch_x = 200, .pitch_y = 100, .first = {-200, 150, 0}},
                                  {.bind = [this](Control& c, size_t i) {
                                     ++binds;
                                     c.text_child(0)->text = "entry " + std::to_string(i);
                                   },
                                   .tap = [this](size_t i) { tapped += std::to_string(i) + ";"; }});
    host->scene().recycling_lists["entries"] = list;
    list->reset(1000);
  }
  // The entries that have a copy showing them, each checked against its copy's text and place.
  std::set<size_t> bound() {
    std::set<size_t> out;
    for (Control* c : list->copies()) {
      auto i = list->index_of(*c);
      if (!i) {
        EXPECT_FALSE(c->shown());
        continue;
      }
      EXPECT_TRUE(c->shown());
      EXPECT_EQ(c->text_child(0)->text, "entry " + std::to_string(*i));
      EXPECT_EQ(c->pos, list->place(*i));
      out.insert(*i);
    }
    return out;
  }
  static std::set<size_t> range(size_t from, size_t to) {
    std::set<size_t> s;
    for (size_t i = from; i < to; ++i) s.insert(i);
    return s;
  }
};

TEST_F(Recycled, OnlyWhatFitsIsMadeAndScrollingRebindsCopiesToTheEntriesComingIntoSight) {
  // Four rows in sight and a spare one: fifteen copies, however long the list.
  EXPECT_EQ(list->copies().size(), 15u);
  EXPECT_EQ(bound(), range(0, 15));
  EXPECT_FLOAT_EQ(lv::scroll_limit(*view), 333 * 100 + 100 - 400) << "the range covers the whole list";

  struct Case {
    float y;
    size_t from, to;  // the entries bound: the rows overlapping the sight, then the spare row
  } cases[] = {
      {50, 0, 18},       // half rows at both edges: five in sight
      {100, 3, 18},      // row 0 just out
      {250, 6, 24},
      {25000, 750, 765},
      {33000, 990, 1000},  // the end: nothing after the last row
      {0, 0, 15},
  };
  for (const Case& c : cases) {
    const int before = binds;
    lv::scroll_to(*view, c.y);
    EXPECT_EQ(bound(), range(c.from, c.to)) << "at y " << c.y;
    EXPECT_LE(list->copies().size(), 21u) << "at y " << c.y;  // never more than the pool
    EXPECT_LE(binds - before, static_cast<int>(c.to - c.from)) << "at y " << c.y;
  }
  // A small scroll binds only the row that came in.
  const int before = binds;
  lv::scroll_to(*view, 100);
  EXPECT_EQ(binds - before, 3);
}

TEST_F(Recycled, ATapOnARecycledCopyReachesTheEntryItShowsNow) {
  host->wheel(540, 960, 100);  // far down: the copies in sight have all been re-bound
  ASSERT_GT(content->pos.y, 9000);
  // 50 below the sight's top edge, in the middle column.
  const size_t shown = static_cast<size_t>((content->pos.y + 50) / 100) * 3 + 1;
  Control* hit = host->tap(540, 960 - 200 + 50);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(list->index_of(*hit), shown);
  EXPECT_EQ(tapped, std::to_string(shown) + ";");
  EXPECT_EQ(std::set<Control*>(list->copies().begin(), list->copies().end()).count(hit), 1u);
}

TEST_F(Recycled, AScriptClickMakesItsEntryAndADumpListsTheEntriesInSightByIndex) {
  EXPECT_EQ(lv::run_script(*host, dir.file("a.script", "click entries 700\ndump " + dir / "d.json" + "\nclick entries 2\n")),
            0);
  EXPECT_EQ(tapped, "700;2;");
  std::ifstream in(dir / "d.json");
  const nlohmann::json dump = nlohmann::json::parse(in);
  std::set<size_t> dumped;
  for (const auto& e : dump)
    if (e.value("list", "") == "entries") {
      dumped.insert(e["index"].get<size_t>());
      EXPECT_EQ(e["texts"][0], "entry " + std::to_string(e["index"].get<size_t>()));
    }
  EXPECT_TRUE(dumped.count(700));
  EXPECT_EQ(dumped.size(), 15u);
  EXPECT_EQ(lv::run_script(*host, dir.file("b.script", "click entries 1000\n")), 2) << "past the end";
}

TEST_F(Recycled, ACountThatShrinksOrGrowsWhileScrolledKeepsTheViewInRangeAndTheCopiesTrue) {
  lv::scroll_to(*view, 33000);
  struct Case {
    size_t count;
    float y;  // where the content is left
    std::set<size_t> bound;
  } cases[] = {
      {20, 300, range(9, 20)},  // seven rows: scrolled back to the new end
      {12, 0, range(0, 12)},    // four rows fit the sight
      {0, 0, {}},
      {2, 0, range(0, 2)},
      {400, 0, range(0, 15)},
  };
  for (const Case& c : cases) {
    list->reset(c.count);
    lv::scroll_to(*view, content->pos.y);  // what the game does after it changed a list
    EXPECT_FLOAT_EQ(content->pos.y, c.y) << c.count << " entries";
    EXPECT_EQ(bound(), c.bound) << c.count << " entries";
    if (c.count > 0) {
      Control* last = list->entry(c.count - 1);
      EXPECT_EQ(last, list->bound(c.count - 1)) << c.count << " entries";
      EXPECT_EQ(list->entry(c.count), nullptr) << c.count << " entries";
    }
  }
}

}  // namespace
