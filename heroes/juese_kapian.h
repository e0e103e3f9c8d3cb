#pragma once
// Filling a hero card: portrait, class icon, level line and stars, shared by every hero list.

#include <string>

#include "shell/zhuye.h"

// Class 0..4 of catalogue hero jid, 0 for an id the catalogue does not know.
int32_t juese_zhiye(int32_t jid);
// Portrait image child 1, class icon image child `zhiye_image`, text 0 `lv` + level, text 1 stars.
void tian_kapian(lv::Control* card, const juese& j, int zhiye_image, const std::string& lv);
