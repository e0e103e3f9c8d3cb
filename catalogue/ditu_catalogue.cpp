/*
 * Builds the map catalogue in two steps: the fixed table is copied into the shared list, then the
 * neighbour links are worked out from the grid cells. No link is written by hand, so moving a map
 * only takes new coordinates. Map indexes are list positions, which is why the links are made
 * after the list is complete.
 */
#include <initializer_list>

#include "catalogue/globe.h"

namespace {

// Links each map to the map on the neighbouring grid cell in each direction. A later match
// overwrites an earlier one, though no two maps share a cell.
void link_neighbours(std::vector<ditu_gouzao>& maps) {
  // Compares each map with the whole list, itself included; a map never matches itself, because
  // every test below asks for cells one step apart.
  for (auto& m : maps) {
    for (size_t j = 0; j < maps.size(); ++j) {
      const auto& n = maps[j];
      const auto id = static_cast<int32_t>(j);
      // For map 5 at (0, 5), map 4 at (0, 4) goes into slot 1 and map 6 at (1, 5) into slot 3;
      // slots 0 and 2 keep their -1.
      if (n.x == m.x && n.y == m.y + 1) m.id_sz[0] = id;
      if (n.x == m.x && m.y == n.y + 1) m.id_sz[1] = id;
      if (m.x == n.x + 1 && n.y == m.y) m.id_sz[2] = id;
      if (n.x == m.x + 1 && n.y == m.y) m.id_sz[3] = id;
    }
  }
}

}  // namespace

// The maps, in map index order, on their grid cells.
void globe::chushihua_ditu() {
  if (!ditu_gouzao_sz.empty()) return;

  // Row order also picks the enemy lineup in bat_jid_sz, so inserting a map in the middle shifts
  // the lineups of those after it.
  const std::initializer_list<ditu_gouzao> table = {
    {.name = "梦幻之城", .x = 0, .y = 0},    //  0
    {.name = "勇者之路", .x = 0, .y = 1},    //  1
    {.name = "精灵森林", .x = 0, .y = 2},    //  2
    {.name = "魔法学院", .x = 0, .y = 3},    //  3
    {.name = "死亡沼泽", .x = 0, .y = 4},    //  4
    {.name = "幽灵城堡", .x = 0, .y = 5},    //  5
    {.name = "龙之谷1", .x = 1, .y = 5},     //  6
    {.name = "龙之谷2", .x = 1, .y = 6},     //  7
    {.name = "龙之谷3", .x = 1, .y = 7},     //  8
    {.name = "龙之谷4", .x = 1, .y = 8},     //  9
    {.name = "龙之谷5", .x = 1, .y = 9},     // 10
    {.name = "龙之谷6", .x = 1, .y = 10},    // 11
    {.name = "龙之谷7", .x = 1, .y = 11},    // 12
    {.name = "龙之谷8", .x = 1, .y = 12},    // 13
    {.name = "龙之谷9", .x = 1, .y = 13},    // 14
    {.name = "古墓1", .x = 2, .y = 13},      // 15
    {.name = "古墓2", .x = 3, .y = 13},      // 16
    {.name = "古墓3", .x = 4, .y = 13},      // 17
    {.name = "古墓4", .x = 5, .y = 13},      // 18
    {.name = "古墓5", .x = 6, .y = 13},      // 19
    {.name = "古墓6", .x = 7, .y = 13},      // 20
    {.name = "古墓7", .x = 8, .y = 13},      // 21
    {.name = "天空之城1", .x = 8, .y = 12},  // 22
    {.name = "天空之城2", .x = 8, .y = 11},  // 23
    {.name = "天空之城3", .x = 8, .y = 10},  // 24
    {.name = "天空之城4", .x = 8, .y = 9},   // 25
    {.name = "天空之城5", .x = 8, .y = 8},   // 26
    {.name = "天空之城6", .x = 8, .y = 7},   // 27
    {.name = "天空之城7", .x = 8, .y = 6},   // 28
    {.name = "天空之城8", .x = 8, .y = 5},   // 29
    {.name = "天空之城9", .x = 8, .y = 4},   // 30
  };
  ditu_gouzao_sz.assign(table);
  link_neighbours(ditu_gouzao_sz);
}
