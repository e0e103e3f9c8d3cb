#pragma once
// One combatant of a battle. Percent-like bonus fields hold whole percentage points.

#include <cstdint>
#include <vector>

#include "battle/zhuangtai.h"

struct shuxing_obj {
  int32_t zhiye = 0;  // class 0 to 4
  float nl = 50;      // energy; the skill goes off at 100
  int32_t wid = 0;    // battle slot: 0-5 lineup, 6-11 enemies
  int32_t level = 0;
  int32_t jid = 0;
  float atk = 0;
  float atk_jc = 0;  // attack before percentage bonuses
  float def = 0;
  float sudu = 0;
  float hp = 0;
  float hp_jc = 0;  // HP before percentage bonuses
  float maxhp = 0;
  int32_t xingxing = 0;  // star index, shown as xingxing + 1 stars
  int32_t cri = 0;
  int32_t crish = 0;
  int32_t mianshang = 0;
  int32_t dikang = 0;
  int32_t huichun = 0;  // percent of maxhp regained at each round start
  int32_t yishu = 0;    // healing given and received
  int32_t zengshang = 0;
  int32_t chuanjia = 0;  // part of the target's defence ignored
  int32_t zhangkong = 0;
  int32_t bati = 0;  // damage reduction in rounds 1 and 2
  int32_t jixi = 0;  // damage bonus in rounds 1 and 2
  int32_t xixue = 0;
  int64_t shanghai = 0;  // damage dealt in the current battle
  std::vector<::zhuangtai> zhuangtai;  // statuses on the unit, oldest first
};
