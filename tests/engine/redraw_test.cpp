// The canvas repaints only what changed. Whatever changes, the kept frame must come out exactly
// as a whole repaint of the same scene would, a scrolled list's moved pixels included; and what
// is hidden under an opaque picture is neither drawn nor rasterised.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "engine/render_canvas.h"
#include "engine/scroll_view.h"
#include "drawn_canvas.h"
#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::Kind;
using lvtest::Drawn;
using lvtest::put;

// The rect fills the whole 40 by 40 viewBox at full opacity, so whatever lies under a picture of
// this can be skipped when it is drawn.
const char* kOpaqueSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40"><rect width="40" height="40" fill="#336699"/><circle cx="20" cy="20" r="12" fill="#ffcc00"/></svg>)";
// The ellipse only touches the middle of each edge, so the corners stay transparent and what lies
// under the picture shows there.
const char* kRoundSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><ellipse cx="10" cy="5" rx="10" ry="5" fill="#cc2244"/></svg>)";

// The host keeps its last frame between snapshots, so a test draws once to fill that frame and
// then changes the scene and looks at the next one. dir is declared before host and therefore
// outlives it.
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
  // The step's name goes into the failure message, because the steps run in a loop and the line
  // number alone would not tell which change broke the frame.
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

  // The steps build on each other: each starts from the scene and the kept frame the one before it
  // left, so their order matters. "opaque again" undoes "faded", and "removed" comes after
  // "restacked" because no later step may touch b.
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
         // The two blocks overlap in a strip 70 wide (a spans -175..-25, b -95..55). Adding a
         // again puts it after b in the child order, so the strip changes from translucent b over
         // a to plain a although neither block moved.
         auto moved = group->remove_child(a);
         group->add_child(std::move(moved));
       }},
      {"removed", [&] { group->remove_child(b); }},
      {"added", [&] { put(*root, Kind::Image, "new", 300, -300, 90, 90)->picture = "back"; }},
      {"text rising and fading", [&] {
         // Place and opacity change before a single draw, so the old place has to be restored and
         // the new one painted with the new opacity in the same frame.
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
  // The backdrop covers the full canvas, so a repaint that ignored regions would show up as a
  // painted area of the whole screen.
  put(*root, Kind::Image, "back", 0, 0, 1080, 1920)->picture = "back";
  Control* dot = put(*root, Kind::Image, "dot", 0, 0, 40, 40);
  dot->color = {1, 0, 0, 1};
  shot();
  // This must be an ASSERT, since the next line reads element 0 and an empty list would make that
  // an invalid access.
  ASSERT_EQ(host->redrawn().size(), 1u);
  EXPECT_EQ(host->redrawn()[0].w * host->redrawn()[0].h, lv::kCanvasW * lv::kCanvasH) << "the first frame is whole";

  dot->pos.x += 100;  // canvas pixels 520..560 before, 620..660 after
  shot();
  // Areas are summed over the rectangles. The dot's old and new places are 1600 pixels each and do
  // not touch, so 3200 is the least possible; the upper bound of 4800 leaves 1600 for margins
  // around them.
  long painted = 0;
  for (auto r : host->redrawn()) painted += static_cast<long>(r.w) * r.h;
  EXPECT_GE(painted, 2 * 40 * 40);
  EXPECT_LE(painted, 3 * 40 * 40) << "the old and the new place, not the screen";

  shot();
  EXPECT_TRUE(host->redrawn().empty()) << "nothing changed, nothing painted";
}

TEST_F(Redraw, WhatAnOpaquePictureHidesIsNeitherDrawnNorRasterised) {
  // The five pictures sit at x -300 to 300 in steps of 150 and are added before the backdrop, so
  // it is drawn over all of them.
  for (int i = 0; i < 5; ++i) put(*root, Kind::Image, "under", -300.0f + 150 * i, 0, 120, 120)->picture = "round";
  Control* back = put(*root, Kind::Image, "back", 0, 0, 1080, 1920);
  back->picture = "back";
  shot();
  EXPECT_EQ(host->pictures_loaded(), 1) << "only the backdrop";
  // At half opacity the backdrop no longer hides anything, so "round" is needed for the first
  // time. The count goes from 1 to 2, not to 6, as the five copies share name and size.
  back->group.alpha = 0.5f;  // now the ones under it show through
  shot();
  EXPECT_EQ(host->pictures_loaded(), 2) << "one more: five copies at one size share a rasterisation";
}

// A list of cards (rounded opaque boxes with an opaque picture, a translucent band and a label)
// scrolled over a translucent panel over a picture: the pixels the list has are moved, only what
// they cannot give is repainted, and the frame comes out as a whole repaint, with the kept frame
// in a texture or in the surface.
TEST(ScrolledRedraw, AScrolledListMovesItsPixelsAndComesOutAsAWholeRepaint) {
  lvtest::TempDir dir;
  dir.file("assets/pictures/back.svg", kOpaqueSvg);
  dir.file("assets/pictures/round.svg", kRoundSvg);
  lv::FontSet fonts;
  std::string err;
  ASSERT_TRUE(fonts.open(err)) << err;
  lv::PictureSource pictures((dir.path / "assets/pictures").string());
  // There is no host here, so the root gets its canvas size by hand and the same tree can be drawn
  // by several canvases.
  Control root(Kind::Container, "root");
  root.w = lv::kCanvasW;
  root.h = lv::kCanvasH;
  put(root, Kind::Image, "map", 0, 0, 1080, 1920)->picture = "back";
  Control* panel = put(root, Kind::Image, "panel", 0, 0, 1000, 1500);
  panel->color = {0.1f, 0.1f, 0.3f, 0.7f};
  Control* view = put(root, Kind::Container, "view", 0, -50, 900, 1200);
  view->scroll = true;
  Control* content = put(*view, Kind::Container, "content", 0, 0, 900, 1200);
  std::vector<Control*> labels;
  // Two columns 450 apart hold cards 420 wide, and rows 260 apart hold cards 240 tall, so cards
  // never overlap and the panel shows through the gaps. Twelve rows put the last card's lower edge
  // at -2510, 1910 below the view's lower edge at -600.
  for (int i = 0; i < 24; ++i) {
    Control* card = put(*content, Kind::Button, "card", -225.0f + 450 * (i % 2), 470.0f - 260 * (i / 2), 420, 240);
    card->draw_background = true;
    card->corner = 24;
    card->color = {0.2f + 0.02f * i, 0.3f, 0.5f, 1};
    put(*card, Kind::Image, "face", -110, 10, 160, 160)->picture = "back";
    Control* band = put(*card, Kind::Image, "band", 0, -90, 400, 40);
    band->color = {0, 0, 0, 0.6f};
    Control* label = put(*card, Kind::Text, "label", 80, 20, 200, 60);
    label->text = "Lv " + std::to_string(100 - i);
    labels.push_back(label);
    put(*card, Kind::Image, "badge", 170, 90, 60, 30)->picture = "round";
  }
  // It lies wholly inside the view but is not a child of the list. Moving the list's pixels would
  // carry its tint along, so the places it touches need repainting even when it stands still.
  Control* overlay = put(root, Kind::Image, "overlay", 300, 200, 200, 300);  // over the list, still
  overlay->color = {1, 0.8f, 0.2f, 0.5f};

  // All three draw the same tree. The first repaints everything each time and serves as the
  // reference; the other two keep their frame between steps, one in the surface and one in a
  // texture.
  Drawn whole(fonts, pictures, false), in_surface(fonts, pictures, false), in_texture(fonts, pictures, true);
  for (Drawn* d : {&whole, &in_surface, &in_texture}) d->draw(root, true);
  const long view_area = 900L * 1200;
  struct Step {
    const char* name;
    std::function<void()> change;
    bool moves;  // few of the view's pixels are repainted
  };
  // Offsets are absolute, and each step starts where the last one ended: 150, 187, 90, 130, 200,
  // 260, 1900, the end, 0. The first brings in a strip of 150 by 900, or 135000 pixels, far below
  // the limit of half the view, 540000.
  const Step steps[] = {
      {"a wheel notch down", [&] { lv::scroll_to(*view, 150); }, true},
      {"an odd step", [&] { lv::scroll_to(*view, 187); }, true},
      {"back up", [&] { lv::scroll_to(*view, 90); }, true},
      {"a card's text changes as it scrolls", [&] {
         labels[3]->text = "Lv 999";
         lv::scroll_to(*view, 130);
       }, true},
      {"the overlay moves as the list scrolls", [&] {
         overlay->pos.y -= 120;
         lv::scroll_to(*view, 200);
       }, true},
      {"a card restacked as it scrolls", [&] {
         // Cards do not overlap, so the new order changes no pixel beyond the scroll itself. The
         // step therefore checks only the resulting frame and sets no limit on how much is
         // repainted.
         auto card = content->remove_child(content->children()[5].get());
         content->add_child(std::move(card));
         lv::scroll_to(*view, 260);
       }, false},
      {"more than the view in one step", [&] { lv::scroll_to(*view, 1900); }, false},
      {"past the end", [&] { lv::scroll_to(*view, 1e6f); }, false},
      {"to the top", [&] { lv::scroll_to(*view, 0); }, false},
      {"nothing", [] {}, false},
  };
  for (const Step& step : steps) {
    step.change();
    // The change is made once and all canvases draw afterwards, so the reference and the kept
    // frames show the same state of the tree.
    const std::vector<uint32_t> want = whole.draw(root, true);
    for (Drawn* d : {&in_surface, &in_texture}) {
      const std::vector<uint32_t> got = d->draw(root);
      size_t wrong = 0;
      for (size_t i = 0; i < want.size(); ++i) wrong += got[i] != want[i];
      EXPECT_EQ(wrong, 0u) << step.name << (d == &in_texture ? ", kept in a texture" : ", kept in the surface");
      // Only the marked steps have a limit. From 260 to 1900 the list moves 1640, more than the
      // view's height of 1200, so no pixel on screen could be reused.
      if (step.moves) {
        EXPECT_LT(d->painted(), view_area / 2) << step.name << ": the pixels were moved, not repainted";
      }
    }
  }
}

}  // namespace
