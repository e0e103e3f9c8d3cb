// The battle as the player starts it: the map's battle node, a heroine picked for the lineup and
// the fight button, all tapped on the game's own screen, and the fight played by the game's tick
// to its settlement.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/bat_sudu.h"
#include "battle/kaizhan.h"
#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"
#include "shell/game_rig.h"
#include "shell/slots.h"

namespace {

bool shown(const lv::Control* c) { return c && c->group.alpha > 0; }

// What a battle start leaves for the engine.
struct Start {
  std::vector<int32_t> order_wid, order_sudu, player_wid, enemy_wid;
  int32_t bat_id = 0, huihe_int = 0, jiesuan = 0;
  std::vector<std::string> log;
  std::string round_text;
  bool bating = false;

  static Start now() {
    Start s;
    s.bat_id = dangqian_zhandou().bat_id;
    s.huihe_int = dangqian_zhandou().huihe_int;
    s.jiesuan = globe::jiesuan;
    s.log = dangqian_zhandou().bat_rizhi_sz;
    s.round_text = zhandou_kongjian().huihe_txt ? zhandou_kongjian().huihe_txt->text : "";
    s.bating = dangqian_zhandou().bating;
    for (const bat_sudu& b : dangqian_zhandou().list_bat_sudu_sz) {
      s.order_wid.push_back(b.wid);
      s.order_sudu.push_back(b.sudu);
    }
    for (const shuxing_obj& u : dangqian_zhandou().list_players) s.player_wid.push_back(u.wid);
    for (const shuxing_obj& u : dangqian_zhandou().list_enemys) s.enemy_wid.push_back(u.wid);
    return s;
  }
  bool operator==(const Start&) const = default;
};

// A new game with its starter, on the first map with the lineup panel opened from the battle node.
struct FirstFight : GameRig {
  zhuye* game = nullptr;

  FirstFight() {
    start();
    game = z.get();
    game->button(slot::but::starter_0)->click();
    const auto& nodes = game->data.ditu_sz[game->data.ditu_in].ditu_xj;
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].battle == 1) game->list_button_ditu[i]->click();
    // The starter stands in the lineup already.
  }
};

TEST(FightButton, StartsTheBattleEveryOtherStartMakesAndThePlayerSeesIt) {
  FirstFight f;
  zhuye& z = *f.game;
  ASSERT_NE(z.juese_data->shangzheng[0], -1);
  globe::jiesuan = 0;  // a result the controller's tick has not taken yet
  z.button(slot::but::fight)->click();

  ASSERT_TRUE(dangqian_zhandou().bating);
  const Start by_button = Start::now();
  EXPECT_EQ(by_button.jiesuan, -1) << "the new battle drops the old result";
  EXPECT_EQ(by_button.log, (std::vector<std::string>{"[第1回合]\n"}));
  EXPECT_EQ(by_button.round_text, "第1回合");
  EXPECT_EQ(by_button.player_wid, (std::vector<int32_t>{0}));
  EXPECT_EQ(by_button.enemy_wid, (std::vector<int32_t>{6}));
  kaizhan(dangqian_zhandou().list_players, dangqian_zhandou().list_enemys);
  EXPECT_TRUE(Start::now() == by_button);

  EXPECT_TRUE(shown(z.image(slot::img::battle_screen)));
  for (int s = 0; s < 12; ++s) {
    lv::Control* v = zhandou_kongjian().list_battle_player[s];
    const shuxing_obj* u = s == 0 ? &dangqian_zhandou().list_players[0] : s == 6 ? &dangqian_zhandou().list_enemys[0] : nullptr;
    EXPECT_EQ(shown(v), u != nullptr) << s;
    if (!u) continue;
    EXPECT_EQ(v->image_child(1)->picture, "juese/" + std::to_string(u->jid)) << s;
    EXPECT_FLOAT_EQ(v->image_child(4)->fill, 1) << s;
    EXPECT_FLOAT_EQ(v->image_child(6)->fill, u->nl / 100) << s;
  }

  f.ticks(1);
  EXPECT_TRUE(dangqian_zhandou().bating) << "nothing settles the battle that just began";
  EXPECT_FALSE(shown(z.button(slot::but::result_panel)));

  for (int i = 0; i < 100000 && (dangqian_zhandou().bating || globe::jiesuan != -1); ++i) f.ticks(1);
  EXPECT_FALSE(dangqian_zhandou().bating);
  EXPECT_EQ(globe::jiesuan, -1);
  EXPECT_TRUE(shown(z.button(slot::but::result_panel)));
  const std::string word = z.text(slot::txt::result_word)->text;
  EXPECT_TRUE(word == "胜利" || word == "失败") << word;
}

}  // namespace
