#pragma once
// The current battle, in one place: both sides, the turn order, the pursuit queue, the log and the
// flags. battle/ owns the one instance; kaizhan fills it, the battle controller plays it, and the
// set-up and settlement screens read it. The controls the battle draws on are apart, in
// zhandou_shitu, filled once when the main screen starts.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/bat_sudu.h"
#include "battle/shuxing_obj.h"
#include "engine/control.h"

struct zhandou {
  std::vector<shuxing_obj> list_players;   // the lineup's units; list position = battle slot
  std::vector<shuxing_obj> list_enemys;    // the enemies' units; battle slot = 6 + list position
  std::vector<bat_sudu> list_bat_sudu_sz;  // turn order, fastest first
  int32_t bat_id = 0;                      // turn-order position of the acting unit
  int32_t huihe_int = 0;                   // round number; 1 when a battle starts
  std::vector<int32_t> zhuiji_id_sz;       // battle slots owing a follow-up attack, first due first
  bool zhuiji = false;                     // a follow-up attack is being played by the queue's head
  std::vector<std::string> bat_rizhi_sz;   // the log's lines, newest last
  bool bating = false;                     // a battle is running; the controller acts only then
  std::string bat_style;                   // kind of the battle being prepared: "ditu" for a map battle
};

// The controls of the battle screen that the battle draws on.
struct zhandou_shitu {
  lv::Control* jineng_name = nullptr;            // action-name banner
  lv::Control* huihe_txt = nullptr;              // round counter
  lv::Control* rizhi_txt = nullptr;              // battle log
  lv::Control* bat_image = nullptr;              // the battle screen; settlement hides it
  std::vector<lv::Control*> list_battle_player;  // the 12 slot views: 0-5 lineup, 6-11 enemies
  std::vector<lv::Control*> list_battle_text;    // the ring of 24 floating texts
};

zhandou& dangqian_zhandou();          // the current battle
zhandou_shitu& zhandou_kongjian();    // the battle screen's controls
