/*
 * Turns a hero record into card pictures and texts, looking up the class icon in the catalogue by
 * jid.
 */
#include "heroes/juese_kapian.h"

#include <algorithm>

#include "catalogue/globe.h"
#include "heroes/xingxing.h"

int32_t juese_zhiye(int32_t jid) {
  const auto& sz = globe::juese_gouzao_sz;
  return jid >= 0 && jid < static_cast<int32_t>(sz.size()) ? sz[jid].zhiye : 0;
}

void tian_kapian(lv::Control* card, const juese& j, int zhiye_image, const std::string& lv) {
  zhuye::set_picture(card, 1, "juese/" + std::to_string(j.jid));
  zhuye::set_picture(card, zhiye_image, "zy" + std::to_string(juese_zhiye(j.jid)));
  zhuye::set_text(card, 0, lv + std::to_string(j.level));
  // The clamp keeps the table index in range: 17 shows entry 15.
  zhuye::set_text(card, 1, xingxing_color[std::clamp(j.xingxing, 0, 15)]);
}
