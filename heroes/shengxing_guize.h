#pragma once
// The star-up rules: what each of the three material slots asks of a hero being raised from
// star index x, and which owned heroes may fill it.

#include <array>
#include <cstdint>
#include <vector>

#include "core/records.h"

namespace shengxing {

inline constexpr int32_t kDingxing = 12;  // the top star index: no star-up leads past it

// Heroes slot s (0 same hero, 1 same class, 2 any hero) needs for a star-up from star index x.
int32_t xuyao(int32_t x, int s);
// The star index slot s asks its heroes to have.
int32_t yaoqiu_xing(int32_t x, int s);

// Whether S may fill slot s of a star-up of H: not H, not in the lineup, not chosen in another
// slot, and of the catalogue id, class and stars the slot asks for.
bool houxuan(const juese& H, const juese& S, int s, const std::array<int32_t, 6>& shangzheng,
             const std::array<const std::vector<int32_t>*, 3>& xuanding);

}  // namespace shengxing
