#pragma once
// One map of the catalogue; its position in globe::ditu_gouzao_sz is its map index.

#include <array>
#include <cstdint>
#include <string>

struct ditu_gouzao {
  std::string name{};
  int32_t x = 0;
  int32_t y = 0;
  // Neighbour map index per direction, -1 where there is none.
  // Directions: 0 (x, y + 1), 1 (x, y - 1), 2 (x - 1, y), 3 (x + 1, y).
  std::array<int32_t, 4> id_sz{-1, -1, -1, -1};
};
