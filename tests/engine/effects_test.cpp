/*
 * Steps the effect behaviours by hand, one fixed_tick() at a time, and checks the scale, height
 * and opacity they give a control on exact ticks. A test points the behaviour at its control, sets
 * its counter where the effect has to be started, then ticks. The last test ticks a cloned
 * template's behaviour to show that it moves the clone and leaves the template alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/effect_behaviours.h"

namespace {

struct Rig {
  lv::Control root{lv::Kind::Container, "root"};
  // root stays declared above c, whose initialiser adds the child to it. The root owns the
  // control, c only points at it.
  lv::Control* c = root.add_child(std::make_unique<lv::Control>(lv::Kind::Text, "t"));
  template <class B>
  B* attach() {
    auto* b = static_cast<B*>(c->add_behaviour(std::make_unique<B>()));
    return b;
  }
  // Ticks `b` until the control is hidden; how many it took.
  int ticks_until_hidden(lv::Behaviour& b) {
    int n = 0;
    // The cap turns an effect that never hides its control into a wrong count instead of an
    // endless loop.
    for (; c->group.alpha > 0 && n < 10000; ++n) b.fixed_tick();
    return n;
  }
};

TEST(Effects, HitPulseShrinksOverThirtyTicksThenSnapsBack) {
  Rig r;
  auto* b = r.attach<hong_bai>();
  b->ima2 = r.c;
  b->tt = 1;
  b->fixed_tick();
  EXPECT_NEAR(r.c->scale.x, 200.0f / 1020 + 1, 1e-6);
  for (int i = 2; i <= 30; ++i) b->fixed_tick();
  // The 30th tick gives 84 / 1020 + 1: the 200 of the first tick less 4 for each of the 29 since.
  EXPECT_NEAR(r.c->scale.x, 1.0823529f, 1e-5);
  b->fixed_tick();
  EXPECT_FLOAT_EQ(r.c->scale.x, 1);
  EXPECT_EQ(b->tt, 0);
}

TEST(Effects, RiseAndFadeHidesOnTheTickAfterOpacityRunsOut) {
  Rig r;
  auto* b = r.attach<jianyin>();
  b->obj = r.c;
  b->js = 1;
  const int ticks = r.ticks_until_hidden(*b);
  EXPECT_EQ(ticks, 38 + 34);  // 38 ticks at full opacity, then 34 of fading
  EXPECT_FLOAT_EQ(r.c->pos.y, static_cast<float>(ticks));
  b->fixed_tick();
  EXPECT_EQ(b->js, -1);
  EXPECT_FALSE(r.c->group.interactable);
}

TEST(Effects, RiseAndFadeHidesAControlShownWhileIdle) {
  Rig r;
  auto* b = r.attach<jianyin>();
  b->obj = r.c;
  // js is left as constructed, so this tick runs with no fade started.
  b->fixed_tick();
  EXPECT_EQ(r.c->group.alpha, 0);
}

TEST(Effects, SlowFadeRunsOutAfter167TicksAndKeepsTheControlInteractable) {
  Rig r;
  auto* b = r.attach<jianyin2>();
  b->but = r.c;
  b->js = 1;
  const int ticks = r.ticks_until_hidden(*b);
  // 1 / 0.006 is 166.7, so the 167th tick is the first to reach zero.
  EXPECT_EQ(ticks, 167);
  b->fixed_tick();
  EXPECT_EQ(b->js, -1);
  EXPECT_TRUE(r.c->group.interactable);
}

// The fade shows in steps (a repaint per step, not per tick), never fainter than the exact fade,
// and a fade restarted from outside runs its whole length again.
TEST(Effects, SlowFadeShowsInStepsAtOrAboveTheExactOpacityAndRestartsWhenSetAgain) {
  Rig r;
  auto* b = r.attach<jianyin2>();
  b->but = r.c;
  b->js = 1;
  float exact = 1;
  std::set<float> shown;
  for (int t = 0; t < 80; ++t) {
    b->fixed_tick();
    exact -= 0.006f;
    EXPECT_GE(r.c->group.alpha, exact) << t;
    EXPECT_LT(r.c->group.alpha, exact + 1 / jianyin2::kSteps + 1e-6f) << t;
    shown.insert(r.c->group.alpha);
  }
  // 80 ticks take 0.48 off the opacity, so about 0.48 * kSteps values may show, with 2 to spare
  // for the partly used steps at either end.
  EXPECT_LE(shown.size(), 80 * 0.006f * jianyin2::kSteps + 2);
  // Only the opacity is set, not js: the behaviour has to notice the change itself.
  r.c->group.alpha = 1;  // shown again, as a new skill's banner is
  const int ticks = r.ticks_until_hidden(*b);
  EXPECT_EQ(ticks, 167);
}

TEST(Effects, NoticeRisesHoldsAndHidesOnThe120thTick) {
  Rig r;
  auto* b = r.attach<text_dis>();
  b->tt_dis = r.c;
  for (int i = 0; i < 79; ++i) b->fixed_tick();
  EXPECT_FLOAT_EQ(r.c->pos.y, 475);
  for (int i = 0; i < 40; ++i) b->fixed_tick();
  EXPECT_EQ(r.c->group.alpha, 1);
  b->fixed_tick();
  EXPECT_EQ(r.c->group.alpha, 0);
  EXPECT_EQ(b->jc, 0);
}

TEST(Effects, CopiesOfATemplateDriveTheirOwnControls) {
  lv::Control tmpl(lv::Kind::Button, "slot");
  auto* img = tmpl.add_child(std::make_unique<lv::Control>(lv::Kind::Image, "portrait"));
  auto* b = static_cast<hong_bai*>(tmpl.add_behaviour(std::make_unique<hong_bai>()));
  b->ima2 = img;
  auto copy = tmpl.clone();
  auto* cb = copy->behaviour<hong_bai>();
  ASSERT_NE(cb, nullptr);
  // Cloning must turn ima2 from the template's image to the copy's.
  EXPECT_EQ(cb->ima2, copy->image_child(0));
  cb->tt = 1;
  cb->fixed_tick();
  EXPECT_FLOAT_EQ(img->scale.x, 1);
  EXPECT_GT(copy->image_child(0)->scale.x, 1.1f);
}

}  // namespace
