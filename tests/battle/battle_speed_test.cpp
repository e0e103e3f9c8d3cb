#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "engine/effect_behaviours.h"
#include "shell/game_rig.h"
#include "shell/slots.h"

namespace {

// What the battle screen shows: each unit view's and floating text's opacity, place, text and
// pulse, and the banner's opacity.
using Look = std::vector<std::tuple<float, float, float, std::string, float>>;

Look look() {
  Look out;
  for (const auto* list : {&zhandou_kongjian().list_battle_player, &zhandou_kongjian().list_battle_text})
    for (lv::Control* c : *list) {
      const lv::Control* portrait = c->image_child(1);
      out.emplace_back(c->group.alpha, c->pos.x, c->pos.y, c->text, portrait ? portrait->scale.x : 1.f);
    }
  out.emplace_back(zhandou_kongjian().jineng_name->group.alpha, 0.f, 0.f, zhandou_kongjian().jineng_name->text, 1.f);
  return out;
}

struct Played {
  int ticks = 0;           // host ticks until the result was posted
  int32_t result = -1;
  std::vector<std::string> log;
  std::vector<int64_t> damage;
  Look early;              // the screen after 120 battle steps' worth of ticks
  int32_t clock_after_1000 = 0;  // world clock 1000 host ticks after the fight button
  int32_t clock_at_start = 0;
};

void tap(GameRig& r, slot::Button b) { r.z->button(b)->click(); }

// The starter against herself on map 0, at `speed`, chosen with the battle screen's button.
Played play(int32_t speed) {
  GameRig r;
  r.start();
  r.z->xuanze_juese(0);
  r.z->juese_data->shangzheng[0] = 0;
  while (r.z->zhandou_beisu != speed) tap(r, slot::but::battle_speed);
  dangqian_zhandou().bat_style = "ditu";
  Played p;
  p.clock_at_start = r.z->tima_data.time;
  tap(r, slot::but::fight);
  EXPECT_TRUE(dangqian_zhandou().bating);
  int host_ticks = 0;
  while (dangqian_zhandou().bating && host_ticks < 100000) {
    r.ticks(1);
    ++host_ticks;
    if (host_ticks * speed == 120) p.early = look();
  }
  p.ticks = host_ticks;
  p.result = globe::jiesuan;
  p.log = dangqian_zhandou().bat_rizhi_sz;
  for (const shuxing_obj& u : dangqian_zhandou().list_players) p.damage.push_back(u.shanghai);
  for (const shuxing_obj& u : dangqian_zhandou().list_enemys) p.damage.push_back(u.shanghai);
  r.ticks(1000 - host_ticks);
  p.clock_after_1000 = r.z->tima_data.time;
  dangqian_zhandou().bating = false;
  return p;
}

// A faster battle is the same battle in fewer ticks: the same seed gives the same blows, log and
// result, its screen after k ticks is the 1x screen after speed x k, and the clock keeps its pace.
TEST(BattleSpeed, PlaysTheSameBattleInFewerTicks) {
  const Played base = play(1);
  ASSERT_NE(base.result, -1);
  ASSERT_GT(base.ticks, 240) << "the battle lasts long enough to compare";
  ASSERT_LT(base.ticks, 1000);
  EXPECT_EQ(base.clock_after_1000, base.clock_at_start + 20);
  for (const int32_t speed : {2, 4}) {
    SCOPED_TRACE(speed);
    const Played fast = play(speed);
    EXPECT_EQ(fast.ticks, (base.ticks + speed - 1) / speed);
    EXPECT_EQ(fast.result, base.result);
    EXPECT_EQ(fast.log, base.log);
    EXPECT_EQ(fast.damage, base.damage);
    EXPECT_EQ(fast.early, base.early) << "pulses, rising texts and fades kept pace with the battle";
    EXPECT_EQ(fast.clock_after_1000, base.clock_after_1000) << "the world clock does not speed up";
  }
}

// The button steps 1, 2, 4 and back to 1, and the choice outlives the run; a file that holds no
// valid speed gives 1x and is replaced by the next choice.
TEST(BattleSpeed, RememberedAcrossRunsAndDamagedFileGivesOne) {
  GameRig r;
  r.start();
  EXPECT_EQ(r.z->zhandou_beisu, 1);
  lv::Control* b = r.z->button(slot::but::battle_speed);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text_child(0)->text, "1倍速");
  std::vector<int32_t> seen;
  for (int i = 0; i < 3; ++i) {
    b->click();
    seen.push_back(r.z->zhandou_beisu);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{2, 4, 1}));
  b->click();
  b->click();
  r.start();  // the game run again on the same data folder
  EXPECT_EQ(r.z->zhandou_beisu, 4);
  EXPECT_EQ(r.z->button(slot::but::battle_speed)->text_child(0)->text, "4倍速");

  for (const std::string damaged : {"{\"beisu\": 3}", "{\"beisu\": \"2\"}", "{\"beisu\": 4294967298}", "[4]",
                                    "{\"beisu\": 2", ""}) {
    SCOPED_TRACE(damaged);
    r.write("battle_speed.json", damaged);
    r.start();
    EXPECT_EQ(r.z->zhandou_beisu, 1);
    EXPECT_EQ(r.z->button(slot::but::battle_speed)->text_child(0)->text, "1倍速");
    r.z->button(slot::but::battle_speed)->click();
    r.start();
    EXPECT_EQ(r.z->zhandou_beisu, 2) << "the next choice writes a good file";
  }
}

}  // namespace
