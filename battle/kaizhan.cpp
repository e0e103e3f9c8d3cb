/*
 * Sets up a fresh battle state from two sides that are taken by value and moved in. Slots are
 * numbered before the turn order is built, since each order entry carries its unit's slot. The
 * bating flag goes up last, when order, round and log are in place.
 */
#include "battle/kaizhan.h"

#include <string>

#include "battle/bat_sudu.h"
#include "battle/battle.h"
#include "catalogue/globe.h"
#include "engine/format.h"

void kaizhan(std::vector<shuxing_obj> players, std::vector<shuxing_obj> enemys, zhandou& zd) {
  const zhandou_shitu& v = zhandou_kongjian();
  zd.list_players = std::move(players);
  zd.list_enemys = std::move(enemys);
  zd.list_bat_sudu_sz.clear();
  for (size_t i = 0; i < zd.list_players.size(); ++i) zd.list_players[i].wid = static_cast<int32_t>(i);
  for (size_t i = 0; i < zd.list_enemys.size(); ++i) zd.list_enemys[i].wid = static_cast<int32_t>(i) + 6;
  // Speeds saturate rather than overflow: a damaged record cannot break the order.
  for (const auto* side : {&zd.list_players, &zd.list_enemys})
    for (const shuxing_obj& u : *side)
      zd.list_bat_sudu_sz.push_back({.sudu = battle::jieduan(u.sudu), .wid = u.wid});
  // A three-way comparator, where -1 puts a first. Speeds 120, 90 and 120 in slots 0, 1 and 6 give
  // the order 0, 6, 1.
  lv::stable_sort(zd.list_bat_sudu_sz, [](const bat_sudu& a, const bat_sudu& b) {
    return a.sudu > b.sudu ? -1 : a.sudu < b.sudu ? 1 : 0;
  });
  zd.bat_id = 0;
  zd.huihe_int = 1;
  // A result still waiting belongs to the battle this one replaces.
  globe::jiesuan = -1;
  const std::string header = "[第" + std::to_string(zd.huihe_int) + "回合]\n";
  zd.bat_rizhi_sz = {header};
  if (v.huihe_txt) v.huihe_txt->set_text("第" + std::to_string(zd.huihe_int) + "回合");
  if (v.rizhi_txt) v.rizhi_txt->set_text(header);
  zd.bating = true;
}
