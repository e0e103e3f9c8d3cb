// The current battle's sides and turn order. They are members of globe, but their types belong to
// the battle, so they are defined here and the catalogue needs no battle header.

#include "battle/bat_sudu.h"
#include "battle/shuxing_obj.h"
#include "catalogue/globe.h"

std::vector<shuxing_obj> globe::list_players;
std::vector<shuxing_obj> globe::list_enemys;
std::vector<bat_sudu> globe::list_bat_sudu_sz;
