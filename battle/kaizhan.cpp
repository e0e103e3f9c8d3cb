#include "battle/kaizhan.h"

#include <string>

#include "battle/bat_sudu.h"
#include "battle/battle.h"
#include "catalogue/globe.h"
#include "engine/format.h"

void kaizhan(std::vector<shuxing_obj> players, std::vector<shuxing_obj> enemys) {
  globe::list_players = std::move(players);
  globe::list_enemys = std::move(enemys);
  globe::list_bat_sudu_sz.clear();
  for (size_t i = 0; i < globe::list_players.size(); ++i) globe::list_players[i].wid = static_cast<int32_t>(i);
  for (size_t i = 0; i < globe::list_enemys.size(); ++i) globe::list_enemys[i].wid = static_cast<int32_t>(i) + 6;
  // Speeds saturate rather than overflow: a damaged record cannot break the order.
  for (const auto* side : {&globe::list_players, &globe::list_enemys})
    for (const shuxing_obj& u : *side)
      globe::list_bat_sudu_sz.push_back({.sudu = battle::jieduan(u.sudu), .wid = u.wid});
  lv::stable_sort(globe::list_bat_sudu_sz, [](const bat_sudu& a, const bat_sudu& b) {
    return a.sudu > b.sudu ? -1 : a.sudu < b.sudu ? 1 : 0;
  });
  globe::bat_id = 0;
  globe::huihe_int = 1;
  // A result still waiting belongs to the battle this one replaces.
  globe::jiesuan = -1;
  const std::string header = "[第" + std::to_string(globe::huihe_int) + "回合]\n";
  globe::bat_rizhi_sz = {header};
  if (globe::huihe_txt) globe::huihe_txt->set_text("第" + std::to_string(globe::huihe_int) + "回合");
  if (globe::rizhi_txt) globe::rizhi_txt->set_text(header);
  globe::bating = true;
}
