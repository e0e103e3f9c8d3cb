// The host advances the scene's roster of behaviours rather than walking every control: a
// behaviour is on it while its control hangs under the scene's root, and the tree is walked
// again for the order only after one joined or left.

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::Kind;

struct Roster : ::testing::Test {
  lvtest::TempDir dir;
  std::unique_ptr<lv::Host> host = lvtest::make_host(dir);
  Control& root = host->scene().root();
  lv::BehaviourRoster& roster = host->scene().behaviours();

  static lvtest::CountingBehaviour* count(Control& c) {
    return static_cast<lvtest::CountingBehaviour*>(c.add_behaviour(std::make_unique<lvtest::CountingBehaviour>()));
  }
};

TEST_F(Roster, BehavioursJoinWithTheirControlsAndLeaveWithThem) {
  Control* panel = lvtest::put(root, Kind::Container, "panel", 0, 0, 1, 1);
  lvtest::CountingBehaviour* on_panel = count(*panel);
  auto loose = std::make_unique<Control>(Kind::Container, "loose");
  lvtest::CountingBehaviour* on_loose = count(*loose);
  EXPECT_FALSE(roster.has(on_loose)) << "not in the scene yet";
  Control* entry = panel->add_child(std::move(loose));
  EXPECT_TRUE(roster.has(on_panel));
  EXPECT_TRUE(roster.has(on_loose));

  Control* tmpl = lvtest::put(root, Kind::Container, "tmpl", 0, 0, 1, 1);
  tmpl->is_template = true;
  count(*tmpl);
  Control* copy = lv::instantiate(*tmpl, *panel);
  host->tick();
  EXPECT_EQ(copy->behaviour<lvtest::CountingBehaviour>()->ticks, 1) << "a copy of a template runs";
  EXPECT_EQ(tmpl->behaviour<lvtest::CountingBehaviour>()->ticks, 0) << "the template does not";

  std::unique_ptr<Control> taken = panel->remove_child(entry);
  EXPECT_FALSE(roster.has(on_loose)) << "detached";
  host->tick();
  EXPECT_EQ(on_loose->ticks, 1);
  EXPECT_EQ(on_panel->ticks, 2);
  const size_t before = roster.size();
  root.remove_child(panel);  // destroyed with its children
  EXPECT_EQ(roster.size(), before - 2);
  host->tick();  // nothing left that was freed is touched (ASan would tell)
}

TEST_F(Roster, IdleTicksWalkNoTree) {
  for (int i = 0; i < 50; ++i) count(*lvtest::put(root, Kind::Container, "c", 0, 0, 1, 1));
  host->tick();
  const uint64_t walks = roster.walks();
  for (int i = 0; i < 100; ++i) host->tick();
  EXPECT_EQ(roster.walks(), walks);
  count(*lvtest::put(root, Kind::Container, "late", 0, 0, 1, 1));
  host->tick();
  EXPECT_EQ(roster.walks(), walks + 1) << "once after a change";
}

}  // namespace
