// Saves edited by hand or by an attacker: the game starts, repairs or keeps them aside, and
// plays on without breaking.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"
#include "core/record_schema.h"
#include "shell/game_rig.h"

namespace {

// Fights the current map's battle with the saved lineup and returns the result title.
std::string fight(GameRig& g) {
  zhuye& z = *g.z;
  dangqian_zhandou().bat_style = "ditu";
  // Picks the last node of the current map. The map must have nodes, since an empty list would
  // give -1.
  z.ditu_xq_int = static_cast<int32_t>(z.data.ditu_sz[z.data.ditu_in].ditu_xj.size()) - 1;
  z.jinruzhandou();
  // Ticks until the battle has stopped and jiesuan is back at -1. The bound turns a fight that
  // never ends into a wrong title instead of a hang.
  for (int i = 0; i < 500000 && (dangqian_zhandou().bating || globe::jiesuan != -1); ++i) g.ticks(1);
  lv::Control* title = z.text(slot::txt::result_word);
  return title ? title->text : "";
}

TEST(HostileSave, HugeLevelsAndIdsAreRepairedAndTheFightMakesSense) {
  const struct {
    const char* what;
    int32_t hero_level, hero_id, map_level;
    const char* title;
  } cases[] = {
      {"a heroine of the largest level wins the first map", INT32_MAX, 0, 1, "胜利"},
      {"a level past the cap, an id past the socket code", 107374183, 2147483600, 1, "胜利"},
      {"the most negative level fights as level 1", INT32_MIN, 3, 1, "胜利"},
      {"a first map of the largest level beats a level-2 heroine", 2, 0, INT32_MAX, "失败"},
  };
  for (const auto& c : cases) {
    GameRig g;
    juese_data j;
    j.juese_sz = {juese{.level = c.hero_level, .xingxing = 3, .jid = 0, .id = c.hero_id}};
    j.shangzheng[0] = c.hero_id;
    // Keeps max_id above the id, as 2147483600 gives 2147483601, except at INT32_MAX, where adding
    // 1 would overflow.
    j.max_id = c.hero_id == INT32_MAX ? c.hero_id : c.hero_id + 1;
    g.write("juese.json", lv::json::write(j));
    g.start();
    // The map list comes from a started game, so its level is edited after the first start,
    // written out and loaded by a second start, which puts it through the repair.
    if (c.map_level != 1) {
      g.z->data.ditu_sz[0].level = c.map_level;
      g.write("save.json", lv::json::write(g.z->data));
      g.start();
    }
    ASSERT_TRUE(g.z->juese_data) << c.what;
    const juese& h = g.z->juese_data->juese_sz[0];
    EXPECT_GE(h.level, 1) << c.what;
    EXPECT_LE(h.level, 100) << c.what;
    EXPECT_LT(h.id, 100000) << c.what;
    // Repair may renumber a heroine, as it must for id 2147483600, and the lineup entry has to
    // change with her or it would name nobody.
    EXPECT_EQ(g.z->juese_data->shangzheng[0], h.id) << c.what << ": the heroine stays in the lineup";
    EXPECT_LE(g.z->data.ditu_sz[0].level, 961) << c.what;
    EXPECT_EQ(fight(g), c.title) << c.what;
    ASSERT_FALSE(dangqian_zhandou().list_players.empty());
    if (std::string(c.title) == "胜利") {
      EXPECT_GT(dangqian_zhandou().list_players[0].shanghai, 0) << c.what;
    }
  }
}

}  // namespace
