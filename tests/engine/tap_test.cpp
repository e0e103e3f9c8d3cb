/*
 * Drives taps through a host and checks which control receives them. The fixture places controls
 * in the scene, each button adds its name to a shared string when clicked, and a tap returns what
 * was added. The cases cover nesting, stacking order, hidden panels, scaling, templates and input
 * focus.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::Kind;
using lvtest::put;

// Canvas points for a tap are top-left, y down; controls are placed centre-relative, y up.
// (0, 0) in the scene is the tap point (540, 960).
struct TapScene : ::testing::Test {
  // The order of these members matters: the host is made from the folder and destroyed before it,
  // and root refers into the host.
  lvtest::TempDir dir;
  std::unique_ptr<lv::Host> host = lvtest::make_host(dir);
  Control& root = host->scene().root();
  std::string clicked;

  Control* button(Control& parent, const std::string& name, float x, float y, float w, float h) {
    Control* b = put(parent, Kind::Button, name, x, y, w, h);
    b->on_click([this, name] { clicked += name + ";"; });
    return b;
  }
  std::string tap(float x, float y) {
    // Clearing first means the result holds the clicks of this tap alone.
    clicked.clear();
    host->tap(x, y);
    return clicked;
  }
};

TEST_F(TapScene, TextInsideAButtonClicksTheButton) {
  Control* offer = button(root, "offer", 0, 0, 300, 200);
  put(*offer, Kind::Text, "price", 0, 0, 280, 60)->text = "100";
  put(*offer, Kind::Image, "icon", 0, 50, 80, 80);
  EXPECT_EQ(tap(540, 960), "offer;");
  // Tap y grows downwards, so 910 is 50 above the centre, where the icon sits. The next tap is 160
  // to the right, past the button's half width of 150.
  EXPECT_EQ(tap(540, 910), "offer;") << "on the icon";
  EXPECT_EQ(tap(700, 960), "") << "beside the button";
}

TEST_F(TapScene, ShownPanelCoversWhatIsUnderItAndHiddenOrPassThroughOnesDoNot) {
  button(root, "under", 0, 0, 200, 200);
  Control* panel = put(root, Kind::Image, "panel", 0, 0, 1080, 1920);
  EXPECT_EQ(tap(540, 960), "");
  EXPECT_EQ(host->hit(540, 960), panel);

  panel->group = {0, false, false};
  EXPECT_EQ(tap(540, 960), "under;") << "hidden";
  panel->group = {0, true, true};
  EXPECT_EQ(tap(540, 960), "under;") << "opacity 0 is never tappable, whatever the flags";
  panel->group = {1, true, false};
  EXPECT_EQ(tap(540, 960), "under;") << "shown but not blocking input";
  panel->group = {0.3f, true, true};
  EXPECT_EQ(tap(540, 960), "") << "faint but shown";
}

TEST_F(TapScene, SelfClosingPanelClosesOnItselfButItsButtonsStillWork) {
  button(root, "under", 0, 0, 200, 200);
  Control* panel = button(root, "panel", 0, 0, 1080, 1920);
  Control* inner = button(*panel, "ok", 0, -300, 300, 100);
  put(*inner, Kind::Text, "label", 0, 0, 280, 80);
  EXPECT_EQ(tap(540, 960), "panel;");
  EXPECT_EQ(tap(540, 1260), "ok;");
  // The tap then goes up to the parent button, not through to the one lying under the panel.
  inner->group.interactable = false;
  EXPECT_EQ(tap(540, 1260), "panel;") << "the nearest interactable button above takes it";
  panel->group = {0, false, false};
  EXPECT_EQ(tap(540, 1260), "") << "hidden with its panel";
  EXPECT_EQ(tap(540, 960), "under;");
}

TEST_F(TapScene, LaterSiblingsAndChildrenAreOnTop) {
  Control* a = button(root, "a", 0, 0, 400, 400);
  button(root, "b", 100, 0, 400, 400);
  button(*a, "a_child", -100, 0, 100, 100);
  // In scene x, a spans -200 to 200, its child -150 to -50 and b -100 to 300. The taps fall at
  // -190, -140 and -80; the last lies inside all three.
  EXPECT_EQ(tap(350, 960), "a;");
  EXPECT_EQ(tap(400, 960), "a_child;") << "a child is above its parent";
  EXPECT_EQ(tap(460, 960), "b;") << "a later sibling is above an earlier one and its children";
}

TEST_F(TapScene, ScaledAndNestedControlsAreHitWhereTheyAreDrawn) {
  Control* box = put(root, Kind::Container, "box", 200, 0, 100, 100);
  box->scale = {2, 2, 1};
  button(*box, "inner", 50, 0, 40, 40);  // centred at x 300, 80 wide after the scale
  // The scaled half width is 40, so 35 from the centre hits and 45 misses. Without the scale the
  // half width would be 20 and both would miss.
  EXPECT_EQ(tap(540 + 300 + 35, 960), "inner;");
  EXPECT_EQ(tap(540 + 300 + 45, 960), "");
}

TEST_F(TapScene, TemplatesAreNeverTapped) {
  Control* tmpl = button(root, "tmpl", 0, 0, 200, 200);
  tmpl->is_template = true;
  EXPECT_EQ(tap(540, 960), "");
  // The copy can be tapped although its source is a template, and only the handler set on the copy
  // is expected to run.
  Control* copy = lv::instantiate(*tmpl, root);
  copy->on_click([this] { clicked += "copy;"; });
  EXPECT_EQ(tap(540, 960), "copy;");
}

TEST_F(TapScene, TappingAnInputFieldFocusesItAndTappingElsewhereLetsGo) {
  Control* field = put(root, Kind::Input, "name", 0, 0, 400, 80);
  host->tap(540, 960);
  EXPECT_EQ(host->focused(), field);
  host->tap(10, 10);
  EXPECT_EQ(host->focused(), nullptr);
  host->tap(540, 960);
  // The field is removed while it has the focus, so the host must let go of it or it would point
  // at a control no longer in the scene.
  root.remove_child(field);
  EXPECT_EQ(host->focused(), nullptr) << "a removed field is not kept";
}

}  // namespace
