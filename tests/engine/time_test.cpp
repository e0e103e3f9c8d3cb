/*
 * Steps a host by hand and checks what happens on which tick. The fixture gives each test its own
 * host over a temporary directory, and fifty ticks make a second. Within a tick the tickers come
 * first, then behaviours from parent to child, then the routines that are due; frame callbacks run
 * apart from ticks. Behaviours defined inside the tests record the order or change the tree during
 * the walk.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::Kind;

// The directory is declared before the host because the host is built from it, and so it also
// outlives the host.
struct Clock : ::testing::Test {
  lvtest::TempDir dir;
  std::unique_ptr<lv::Host> host = lvtest::make_host(dir);
  void run(int n) {
    for (int i = 0; i < n; ++i) host->tick();
  }
};

TEST_F(Clock, FiftyTicksAreOneSecondOfHostTime) {
  run(50);
  EXPECT_EQ(host->time(), 1.0);
  EXPECT_EQ(host->ticks(), 50u);
}

TEST_F(Clock, DelayedRoutinesFireOnTheTickTheirTimeIsUp) {
  // A delay is counted in ticks of 0.02 s and rounded up: 0.5 s asked after tick 10 is 25 ticks,
  // so 35, while 0.021 s needs 2. The float 0.3f lies a hair above 0.3 and must still give 15, not
  // 16. Zero and negative delays wait for the next tick.
  struct Case {
    int after_tick;
    double seconds;
    uint64_t fires_on;
  } cases[] = {
      {0, 1.5, 75}, {10, 0.5, 35}, {0, 0, 1}, {7, 0, 8}, {3, 0.02, 4}, {0, 0.3f, 15}, {0, 0.021, 2}, {0, -4, 1},
  };
  for (auto& c : cases) {
    // A new host for each case starts its tick count at zero, which the expected numbers rely on.
    auto h = lvtest::make_host(dir);
    for (int i = 0; i < c.after_tick; ++i) h->tick();
    uint64_t fired = 0;
    h->after(c.seconds, [&] { fired = h->ticks(); });
    // The limit ends the loop if the routine does not fire; fired then stays 0 and the expectation
    // fails.
    for (int i = 0; i < 200 && !fired; ++i) h->tick();
    EXPECT_EQ(fired, c.fires_on) << c.seconds << " s after tick " << c.after_tick;
  }
}

TEST_F(Clock, DueRoutinesRunInDueOrderThenInTheOrderAsked) {
  std::string order;
  host->after(0.1, [&] { order += "c"; });
  host->after(0.04, [&] { order += "a"; });
  host->after(0.1, [&] { order += "d"; });
  host->after(0.04, [&] { order += "b"; });
  run(5);
  EXPECT_EQ(order, "abcd");
}

TEST_F(Clock, ARoutineAskedForByARoutineWaitsForTheNextTick) {
  uint64_t inner = 0;
  host->after(0, [&] { host->after(0, [&] { inner = host->ticks(); }); });
  run(1);
  // Were it run within the same tick, a routine that kept asking for itself without delay could
  // hold that tick forever.
  EXPECT_EQ(inner, 0u);
  run(1);
  EXPECT_EQ(inner, 2u);
}

TEST_F(Clock, TickersThenBehavioursDepthFirstThenRoutines) {
  std::string order;
  // Clones copy the out pointer, so they would write to the same string, which has to outlive
  // them.
  struct Rec : lv::Behaviour {
    std::string* out;
    std::string tag;
    const char* type_name() const override { return "rec"; }
    void start() override { *out += "S" + tag; }
    void fixed_tick() override { *out += tag; }
    void frame() override { *out += "f" + tag; }
    std::unique_ptr<lv::Behaviour> clone() const override { return std::make_unique<Rec>(*this); }
  };
  auto rec = [&](Control* c, const std::string& tag) {
    auto b = std::make_unique<Rec>();
    b->out = &order;
    b->tag = tag;
    c->add_behaviour(std::move(b));
  };
  Control& root = host->scene().root();
  Control* a = lvtest::put(root, Kind::Container, "a", 0, 0, 1, 1);
  Control* a1 = lvtest::put(*a, Kind::Text, "a1", 0, 0, 1, 1);
  Control* b = lvtest::put(root, Kind::Container, "b", 0, 0, 1, 1);
  Control* tmpl = lvtest::put(root, Kind::Container, "tmpl", 0, 0, 1, 1);
  tmpl->is_template = true;
  // The child gets its behaviour before its parent, so the expected order can come only from the
  // tree.
  rec(a1, "2");
  rec(a, "1");
  rec(b, "3");
  rec(tmpl, "T");
  b->group.alpha = 0;  // hidden controls still run their behaviours
  host->add_ticker([&] { order += "k"; });
  host->after(0, [&] { order += "r"; });
  host->tick();
  host->tick();
  host->frame();
  // In the first tick each behaviour starts just before its own first tick, giving S1 1 S2 2 S3 3
  // between the ticker and the routine. The second tick has no starts and no routine. The
  // template's T appears nowhere.
  EXPECT_EQ(order, "kS11S22S33r" "k123" "f1f2f3");
}

TEST_F(Clock, BehavioursThatRemoveControlsMidTickDoNotTripTheWalk) {
  Control& root = host->scene().root();
  Control* victim = lvtest::put(root, Kind::Container, "victim", 0, 0, 1, 1);
  struct Remover : lv::Behaviour {
    Control* victim = nullptr;
    const char* type_name() const override { return "remover"; }
    // The pointer is cleared after the removal, so the second tick does not touch a control that
    // has left the tree.
    void fixed_tick() override {
      if (victim) owner->parent()->remove_child(victim);
      victim = nullptr;
    }
    std::unique_ptr<lv::Behaviour> clone() const override { return std::make_unique<Remover>(*this); }
  };
  auto r = std::make_unique<Remover>();
  r->victim = victim;
  lvtest::put(root, Kind::Container, "killer", 0, 0, 1, 1)->add_behaviour(std::move(r));
  victim->add_behaviour(std::make_unique<lvtest::CountingBehaviour>());
  Control* after = lvtest::put(root, Kind::Container, "after", 0, 0, 1, 1);
  auto* counted = static_cast<lvtest::CountingBehaviour*>(after->add_behaviour(std::make_unique<lvtest::CountingBehaviour>()));
  // The victim sits before the killer, so reorder: move it after by re-adding.
  root.add_child(root.remove_child(victim));
  // The victim now comes after the killer, so it is removed while the walk still has it ahead. The
  // control called after must get both its ticks regardless.
  run(2);
  EXPECT_EQ(counted->ticks, 2);
  EXPECT_EQ(root.find("victim"), nullptr);
}

}  // namespace
