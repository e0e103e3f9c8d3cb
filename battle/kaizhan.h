#pragma once
// The one way a battle starts: the fight button (after turning the lineup and the map's enemies
// into sides), the tests and the benchmark all hand their two sides here. Each unit takes the slot
// of its list position (enemies 6 + position), the turn order is sorted fastest first (equal
// speeds keep players before enemies, each in list order), round 1 with its log header, no result
// pending, and bating raised. The battle controller's own fields are left as they are; what
// the battle screen shows of the units is the caller's.

#include <vector>

#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"

void kaizhan(std::vector<shuxing_obj> players, std::vector<shuxing_obj> enemys, zhandou& zd = dangqian_zhandou());
