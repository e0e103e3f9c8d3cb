/*
 * Fills the hero catalogue once, then gives each hero its class by hero id.
 */
#include <initializer_list>

#include "catalogue/globe.h"

// Heroes, in hero id order; each takes its class from zhiye_sz.
void globe::chushihua_juese() {
  if (!juese_gouzao_sz.empty()) return;

  const std::initializer_list<juese_gouzao> table = {
    {.jid = 0, .name = "艾莉丝"},
    {.jid = 1, .name = "莉娜"},
    {.jid = 2, .name = "蒂芙妮"},
    {.jid = 3, .name = "艾米莉亚"},
    {.jid = 4, .name = "夏洛特"},
    {.jid = 5, .name = "艾薇"},
    {.jid = 6, .name = "露娜"},
    {.jid = 7, .name = "赛拉"},
    {.jid = 8, .name = "莎拉"},
    {.jid = 9, .name = "瑞秋"},
    {.jid = 10, .name = "凯特"},
    {.jid = 11, .name = "索菲亚"},
    {.jid = 12, .name = "安妮"},
    {.jid = 13, .name = "莉娅"},
    {.jid = 14, .name = "菲妮克斯"},
  };
  juese_gouzao_sz.assign(table);
  // Looked up by jid, so zhiye_sz needs an entry for each id 0 to 14 before this runs; 菲妮克斯 takes
  // zhiye_sz[14].
  for (auto& j : juese_gouzao_sz) j.zhiye = zhiye_sz[static_cast<size_t>(j.jid)];
}
