#pragma once
// The one seedable random source. Range mapping is our own, so a seed gives the same draws
// on every platform and standard library.

#include <cstdint>

namespace lv {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t next_u64();
  // Integer in [lo, hi); returns lo when hi <= lo.
  int range(int lo, int hi);
  // Float in [lo, hi] inclusive.
  float range(float lo, float hi);
  // Percent chance: a draw from 1 to 100 is at most `percent`.
  bool chance(int percent) { return range(1, 101) <= percent; }

 private:
  uint64_t s_[4];
};

}  // namespace lv
