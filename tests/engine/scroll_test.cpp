// Scroll views: drags that scroll and click nothing, short presses that still click, the glide,
// the clamped ends, the wheel, clipping of taps, and a script click that scrolls first.

#include <gtest/gtest.h>

#include "engine/script_runner.h"
#include "engine/scroll_view.h"
#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::Kind;
using lvtest::put;

// A 400-tall viewport centred on the canvas (tap y 760..1160) holding ten 100-tall rows from its
// top down: 1000 of content, so it scrolls 600.
struct ListScene : ::testing::Test {
  lvtest::TempDir dir;
  std::unique_ptr<lv::Host> host = lvtest::make_host(dir, scripted());
  Control* view = nullptr;
  Control* content = nullptr;
  std::vector<Control*> rows;
  std::string clicked;

  // A host set to run a script steps its ticks unpaced.
  static lv::HostOptions scripted() {
    lv::HostOptions o;
    o.script = "scroll.script";
    return o;
  }
  void SetUp() override {
    view = put(host->scene().root(), Kind::Container, "view", 0, 0, 600, 400);
    view->scroll = true;
    view->raycast = true;
    content = put(*view, Kind::Container, "content", 0, 0, 600, 400);
    for (int i = 0; i < 10; ++i) {
      Control* r = put(*content, Kind::Button, "row" + std::to_string(i), 0, 150.0f - 100 * i, 560, 100);
      r->on_click([this, i] { clicked += std::to_string(i) + ";"; });
      rows.push_back(r);
    }
    host->scene().lists["rows"] = &rows;
  }
  // A press at the canvas point, moved by (dx, dy) in `steps` ticks, released.
  Control* drag(float x, float y, float dx, float dy, int steps = 10) {
    host->press(x, y);
    for (int k = 1; k <= steps; ++k) {
      host->move(x + dx * k / steps, y + dy * k / steps);
      host->tick();
    }
    return host->release(x + dx, y + dy);
  }
};

TEST_F(ListScene, ADragScrollsAndClicksNothingAShortPressClicks) {
  struct Case {
    const char* what;
    float dy;
    float y_after;
    const char* clicks;
  } cases[] = {
      {"still", 0, 0, "0;"},
      {"a wobble under the threshold", -8, 0, "0;"},
      {"up by 200", -200, 200, ""},
      {"down at the top", 200, 0, ""},
  };
  for (const Case& c : cases) {
    content->pos.y = 0;
    clicked.clear();
    host->press(540, 810);  // row 0
    host->move(540, 810 + c.dy / 2);
    host->move(540, 810 + c.dy);
    host->release(540, 810 + c.dy);
    EXPECT_FLOAT_EQ(content->pos.y, c.y_after) << c.what;
    EXPECT_EQ(clicked, c.clicks) << c.what;
  }
}

TEST_F(ListScene, AReleasedDragGlidesOnSlowsAndStopsAtTheEnd) {
  drag(540, 1100, 0, -100, 10);  // 10 units a tick: 500 a second
  const float let_go = content->pos.y;
  EXPECT_FLOAT_EQ(let_go, 100);
  host->tick();
  const float first = content->pos.y - let_go;
  EXPECT_GT(first, 5);
  for (int i = 0; i < 20; ++i) host->tick();
  const float later = content->pos.y;
  host->tick();
  EXPECT_LT(content->pos.y - later, first) << "it slows down";
  for (int i = 0; i < 200; ++i) host->tick();
  const float rest = content->pos.y;
  host->tick();
  EXPECT_EQ(content->pos.y, rest) << "and stops";

  drag(540, 1100, 0, -700, 5);  // flung far past the end
  for (int i = 0; i < 100; ++i) host->tick();
  EXPECT_FLOAT_EQ(content->pos.y, 600);
  EXPECT_FLOAT_EQ(lv::scroll_limit(*view), 600);
}

TEST_F(ListScene, TheWheelScrollsByNotchesWithinTheEnds) {
  host->wheel(540, 960, 2);
  EXPECT_FLOAT_EQ(content->pos.y, 2 * lv::Host::kWheelNotch);
  host->wheel(540, 960, 100);
  EXPECT_FLOAT_EQ(content->pos.y, 600);
  host->wheel(540, 960, -100);
  EXPECT_FLOAT_EQ(content->pos.y, 0);
  host->wheel(540, 400, 1);  // outside the view
  EXPECT_FLOAT_EQ(content->pos.y, 0);
}

TEST_F(ListScene, RowsScrolledOutOfTheViewCannotBeTappedWhereTheyWouldBe) {
  EXPECT_EQ(host->tap(540, 1310), nullptr) << "row 5 lies below the view's bottom";
  content->pos.y = 500;  // row 5 is now in view
  EXPECT_EQ(host->tap(540, 810), rows[5]);
  EXPECT_EQ(clicked, "5;");
}

TEST_F(ListScene, AScriptClickScrollsItsEntryIntoViewAndDragAndWheelRun) {
  EXPECT_EQ(lv::run_script(*host, dir.file("a.script", "click rows 8\n")), 0);
  EXPECT_EQ(clicked, "8;");
  EXPECT_FLOAT_EQ(content->pos.y, 500) << "as little as brings row 8 to the bottom edge";
  EXPECT_EQ(lv::run_script(*host, dir.file("b.script", "wheel 540 960 -1\ndrag 540 800 540 1100 0.2\ntick 200\n")), 0);
  EXPECT_FLOAT_EQ(content->pos.y, 0);
  EXPECT_EQ(clicked, "8;");
  EXPECT_EQ(lv::run_script(*host, dir.file("c.script", "drag 540 960 540\n")), 2) << "a drag needs four numbers";
}

}  // namespace
