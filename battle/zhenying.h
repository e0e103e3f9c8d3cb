#pragma once
// Each side's colour, so that a mirror battle (a heroine against herself) still reads: the acting
// names in the log, the name plates on the unit cards and the side labels above them.

#include <cstdint>

#include "engine/control.h"

namespace zhenying {

inline constexpr const char* wofang_hex = "#6AE036";  // the player's side: the log's green
inline constexpr const char* difang_hex = "#FF8C42";  // the enemies: orange, apart from the damage pink

struct Yanse {
  const char* hex;   // for <color=...> in the log
  lv::Color ming;    // the name on the card
  lv::Color pai;     // the plate behind the name
};

inline const Yanse kWofang{.hex = wofang_hex, .ming = {0.416f, 0.878f, 0.212f, 1}, .pai = {0.05f, 0.22f, 0.10f, 0.86f}};
inline const Yanse kDifang{.hex = difang_hex, .ming = {1, 0.549f, 0.259f, 1}, .pai = {0.32f, 0.09f, 0.06f, 0.86f}};

// Battle slots 0 to 5 are the player's, 6 to 11 the enemies'.
inline const Yanse& of_slot(int32_t wid) { return wid < 6 ? kWofang : kDifang; }

}  // namespace zhenying
