// The canvas repaints only what changed. Whatever changes, the kept frame must come out exactly
// as a whole repaint of the same scene would; and what is hidden under an opaque picture is
// neither drawn nor rasterised.

#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::Kind;
using lvtest::put;

const char* kOpaqueSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40"><rect width="40" height="40" fill="#336699"/><circle cx="20" cy="20" r="12" fill="#ffcc00"/></svg>)";
const char* kRoundSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><ellipse cx="10" cy="5" rx="10" ry="5" fill="#cc2244"/></svg>)";

struct Redraw : ::testing::Test {
  lvtest::TempDir dir;
  std::unique_ptr<lv::Host> host;
  Control* root = nullptr;

  void SetUp() override {
    dir.file("assets/pictures/back.svg", kOpaqueSvg);
    dir.file("assets/pictures/round.svg", kRoundSvg);
    host = lvtest::make_host(dir);
    root = &host->scene().root();
  }
  std::vector<uint32_t> shot() {
    std::vector<uint32_t> px;
    std::string err;
    EXPECT_TRUE(host->snapshot(px, err)) << err;
    return px;
  }
  void expect_as_whole(const std::string& step) { EXPECT_EQ(lvtest::differs_from_whole_repaint(*host), "") << step; }
};

TEST_F(Redraw, EveryKindOfChangeLeavesTheFrameAsAWholeRepaintWould) {
  Control* panel = put(*root, Kind::Image, "panel", -200, 300, 500, 700);
  panel->picture = "back";
  Control* bar = put(*panel, Kind::Image, "bar", 0, -200, 400, 40);
  bar->color = {0.9f, 0.2f, 0.2f, 1};
  Control* pill = put(*panel, Kind::Button, "pill", 0, 100, 300, 90);
  pill->draw_background = true;
  pill->corner = 30;
  pill->color = {0.1f, 0.1f, 0.3f, 0.8f};
  Control* label = put(*pill, Kind::Text, "label", 0, 0, 300, 90);
  label->text = "第1回合";
  Control* sprite = put(*root, Kind::Image, "sprite", 250, 250, 220, 110);
  sprite->picture = "round";
  Control* group = put(*root, Kind::Container, "group", 0, -500, 10, 10);
  Control* a = put(*group, Kind::Image, "a", -100, 0, 150, 150);
  a->color = {0.2f, 0.8f, 0.3f, 1};
  Control* b = put(*group, Kind::Image, "b", -20, 20, 150, 150);
  b->color = {0.8f, 0.8f, 0.3f, 0.6f};
  Control* text = put(*root, Kind::Text, "feed", 0, -800, 900, 120);
  text->text = "-2642";
  text->font_size = 60;
  expect_as_whole("first frame");

  const std::pair<const char*, std::function<void()>> steps[] = {
      {"moved", [&] { sprite->pos.x -= 37; }},
      {"moved over the panel", [&] { sprite->pos = {-150, 400, 0}; }},
      {"hidden", [&] { pill->group.alpha = 0; }},
      {"shown again", [&] { pill->group.alpha = 1; }},
      {"faded", [&] { panel->group.alpha = 0.5f; }},
      {"opaque again", [&] { panel->group.alpha = 1; }},
      {"retexted", [&] { label->text = "第12回合"; }},
      {"re-tinted", [&] { sprite->color = {0.3f, 1, 1, 0.7f}; }},
      {"bar emptied", [&] { bar->fill = 0.35f; }},
      {"pulsed", [&] { sprite->scale = {1.17f, 1.17f, 1}; }},
      {"mirrored", [&] { sprite->scale = {-1, 1, 1}; }},
      {"parent moved", [&] { group->pos.y += 90; }},
      {"restacked", [&] {
         auto moved = group->remove_child(a);
         group->add_child(std::move(moved));
       }},
      {"removed", [&] { group->remove_child(b); }},
      {"added", [&] { put(*root, Kind::Image, "new", 300, -300, 90, 90)->picture = "back"; }},
      {"text rising and fading", [&] {
         text->pos.y += 40;
         text->group.alpha = 0.4f;
       }},
      {"nothing", [] {}},
  };
  for (const auto& [name, change] : steps) {
    change();
    expect_as_whole(name);
  }
}

TEST_F(Redraw, OnlyTheRegionOfWhatChangedIsRepainted) {
  put(*root, Kind::Image, "back", 0, 0, 1080, 1920)->picture = "back";
  Control* dot = put(*root, Kind::Image, "dot", 0, 0, 40, 40);
  dot->color = {1, 0, 0, 1};
  shot();
  ASSERT_EQ(host->redrawn().size(), 1u);
  EXPECT_EQ(host->redrawn()[0].w * host->redrawn()[0].h, lv::kCanvasW * lv::kCanvasH) << "the first frame is whole";

  dot->pos.x += 100;  // canvas pixels 520..560 before, 620..660 after
  shot();
  long painted = 0;
  for (auto r : host->redrawn()) painted += static_cast<long>(r.w) * r.h;
  EXPECT_GE(painted, 2 * 40 * 40);
  EXPECT_LE(painted, 3 * 40 * 40) << "the old and the new place, not the screen";

  shot();
  EXPECT_TRUE(host->redrawn().empty()) << "nothing changed, nothing painted";
}

TEST_F(Redraw, WhatAnOpaquePictureHidesIsNeitherDrawnNorRasterised) {
  for (int i = 0; i < 5; ++i) put(*root, Kind::Image, "under", -300.0f + 150 * i, 0, 120, 120)->picture = "round";
  Control* back = put(*root, Kind::Image, "back", 0, 0, 1080, 1920);
  back->picture = "back";
  shot();
  EXPECT_EQ(host->pictures_loaded(), 1) << "only the backdrop";
  back->group.alpha = 0.5f;  // now the ones under it show through
  shot();
  EXPECT_EQ(host->pictures_loaded(), 2) << "one more: five copies at one size share a rasterisation";
}

}  // namespace
