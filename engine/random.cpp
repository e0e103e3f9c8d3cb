#include "engine/random.h"

#include <limits>

namespace lv {

namespace {

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

// The state is expanded from the seed with splitmix64, so no seed (0 included) gives the
// all-zero state xoshiro can never leave.
void Random::reseed(uint64_t seed) {
  for (auto& s : s_) s = splitmix64(seed);
}

// xoshiro256**
uint64_t Random::next_u64() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

// Rejection sampling: draws in the incomplete last block of `span` values are thrown away, so
// every value in the range is equally likely.
int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  const uint64_t max = std::numeric_limits<uint64_t>::max();
  const uint64_t limit = max - (max % span + 1) % span;  // accept x <= limit
  uint64_t x;
  do {
    x = next_u64();
  } while (x > limit);
  return static_cast<int>(lo + static_cast<int64_t>(x % span));
}

// The top 24 bits give k in [0, 2^24 - 1]; the result is lo + (hi - lo) * k / (2^24 - 1),
// computed in double and rounded once to float, so both ends can occur.
float Random::range(float lo, float hi) {
  const uint64_t k = next_u64() >> 40;
  const double u = static_cast<double>(k) / 16777215.0;
  const double v = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * u;
  float f = static_cast<float>(v);
  const float a = lo < hi ? lo : hi, b = lo < hi ? hi : lo;
  if (f < a) f = a;
  if (f > b) f = b;
  return f;
}

}  // namespace lv
