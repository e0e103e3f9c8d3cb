/*
 * Builds a small control tree in memory, with no host or window, and checks lookup by kind,
 * inherited visibility and input flags, template copying and click order. Parents own their
 * children, and the plain pointers kept in Tree serve as the expected results. Each test makes a
 * new tree, so changed flags and listeners do not carry over.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::Kind;
using lvtest::put;

// button B { image I0, text T0 { image I1 }, button B1 { text T1, image I2 }, image I3 }
struct Tree {
  // Members are initialised in the order declared, so each parent must stand before its children,
  // and that order is also the document order the lookups follow.
  Control b{Kind::Button, "B"};
  Control* i0 = put(b, Kind::Image, "I0", 0, 0, 10, 10);
  Control* t0 = put(b, Kind::Text, "T0", 0, 0, 10, 10);
  Control* i1 = put(*t0, Kind::Image, "I1", 0, 0, 10, 10);
  Control* b1 = put(b, Kind::Button, "B1", 0, 0, 10, 10);
  Control* t1 = put(*b1, Kind::Text, "T1", 0, 0, 10, 10);
  Control* i2 = put(*b1, Kind::Image, "I2", 0, 0, 10, 10);
  Control* i3 = put(b, Kind::Image, "I3", 0, 0, 10, 10);
};

TEST(Control, ChildrenByKindAreDepthFirstInDocumentOrderSelfFirst) {
  Tree t;
  // The walk goes down before it goes across: image 1 of B is I1 inside T0, ahead of I3, a direct
  // child. Button 0 of B is B itself. A negative index or one past the end gives null.
  struct Case {
    Control* of;
    Kind kind;
    int k;
    Control* want;
  } cases[] = {
      {&t.b, Kind::Image, 0, t.i0},  {&t.b, Kind::Image, 1, t.i1},  {&t.b, Kind::Image, 2, t.i2},
      {&t.b, Kind::Image, 3, t.i3},  {&t.b, Kind::Image, 4, nullptr}, {&t.b, Kind::Image, -1, nullptr},
      {&t.b, Kind::Button, 0, &t.b}, {&t.b, Kind::Button, 1, t.b1}, {&t.b, Kind::Text, 1, t.t1},
      {t.t0, Kind::Text, 0, t.t0},   {t.t0, Kind::Image, 0, t.i1},  {t.b1, Kind::Image, 0, t.i2},
  };
  for (auto& c : cases) EXPECT_EQ(c.of->child(c.kind, c.k), c.want) << c.of->name << " " << lv::kind_name(c.kind) << " " << c.k;
  EXPECT_EQ(t.b.last_image(), t.i3);
  // A path names each step below the starting control, so T0/I2 finds nothing because I2 hangs
  // under B1. path() also includes the root's own name.
  EXPECT_EQ(t.b.find_path("B1/I2"), t.i2);
  EXPECT_EQ(t.b.find_path("T0/I2"), nullptr);
  EXPECT_EQ(t.i2->path(), "B/B1/I2");
}

TEST(Control, VisibilityInheritsDownTheTree) {
  Tree t;
  t.b.group.alpha = 0.5f;
  t.b1->group.alpha = 0.5f;
  // Alphas multiply up the tree: 0.5 * 0.5 * 1 = 0.25.
  EXPECT_FLOAT_EQ(t.i2->effective_alpha(), 0.25f);
  t.b1->group.interactable = false;
  EXPECT_FALSE(t.i2->effectively_interactable());
  EXPECT_TRUE(t.i0->effectively_interactable());
  t.b.group.blocks = false;
  EXPECT_FALSE(t.i0->effectively_blocks());
  // Puts B's flags back, so the result for T0 comes from its own default and not from its parent.
  t.b.group = {1, true, true};
  EXPECT_FALSE(t.t0->effectively_blocks()) << "texts let taps through by default";
  t.b.group.alpha = 0;
  EXPECT_FALSE(t.i2->shown());
  t.b.group.alpha = 1;
  t.b1->is_template = true;
  EXPECT_FALSE(t.i2->shown()) << "a template's subtree is never shown";
  EXPECT_TRUE(t.i3->shown());
}

TEST(Control, CopyTakesPropertiesChildrenAndBehavioursButNoListeners) {
  Tree t;
  t.b.is_template = true;
  t.i2->picture = "juese/3";
  t.t1->text = "<color=#FF0000>Lv.1</color>";
  t.t1->gradient = std::make_pair(lv::Color{1, 0, 0, 1}, lv::Color{0, 0, 1, 1});
  t.b1->group = {0, false, false};
  int clicks = 0;
  t.b.on_click([&] { ++clicks; });
  t.b1->on_click([&] { ++clicks; });
  auto* beh = static_cast<lvtest::CountingBehaviour*>(t.b1->add_behaviour(std::make_unique<lvtest::CountingBehaviour>()));
  // Points inside the subtree being copied; the copy must aim at its own I2, or it would go on
  // driving the template's.
  beh->target = t.i2;

  Control container(Kind::Container, "list");
  Control* copy = lv::instantiate(t.b, container);
  ASSERT_EQ(copy->parent(), &container);
  EXPECT_FALSE(copy->is_template);
  EXPECT_TRUE(copy->listeners.empty());
  // Index 1, because the copy is itself button 0.
  EXPECT_TRUE(copy->button_child(1)->listeners.empty());
  EXPECT_EQ(copy->image_child(2)->picture, "juese/3");
  EXPECT_EQ(copy->text_child(1)->text, t.t1->text);
  EXPECT_EQ(copy->text_child(1)->gradient, t.t1->gradient);
  EXPECT_EQ(copy->button_child(1)->group.alpha, 0);
  auto* cb = copy->button_child(1)->behaviour<lvtest::CountingBehaviour>();
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(cb->target, copy->image_child(2)) << "the copy's behaviour drives the copy's control";
  copy->click();
  EXPECT_EQ(clicks, 0);
  // One click adds one: B's listener runs, while the one on its child B1 does not.
  t.b.click();
  EXPECT_EQ(clicks, 1) << "the template keeps its own listener";
}

TEST(Control, ClickRunsListenersInTheOrderAddedAndNotOnesAddedMeanwhile) {
  Control b(Kind::Button, "b");
  std::string order;
  b.on_click([&] { order += "1"; });
  // Adds a listener while the click is still running through them; the new one must neither run in
  // this click nor disturb the third.
  b.on_click([&] {
    order += "2";
    b.on_click([&] { order += "x"; });
  });
  b.on_click([&] { order += "3"; });
  b.click();
  EXPECT_EQ(order, "123");
}

}  // namespace
