#pragma once
// Hands two prepared sides to the battle engine without any screen: each unit takes the slot of
// its list position (enemies 6 + position), the turn order is sorted fastest first (equal speeds
// keep players before enemies, each in list order), round 1 with its log header, and
// globe.bating raised. The battle controller's own fields are left as they are.

#include <vector>

#include "adventure/shuxing_obj.h"

void kaizhan(std::vector<shuxing_obj> players, std::vector<shuxing_obj> enemys);
