/*
 * Checks the seeded generator: fixed seeds give fixed draws, and ranges keep their bounds and
 * spread evenly. Integer ranges leave out the upper bound, float ranges may reach it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/random.h"

namespace {

// Pinned draws: a seed must give these on every platform and standard library.
TEST(StoreRandom, SeedGivesTheSameDrawsEverywhere) {
  lv::Random r(1);
  EXPECT_EQ(r.next_u64(), 0xb3f2af6d0fc710c5ULL);
  EXPECT_EQ(r.next_u64(), 0x853b559647364ceaULL);
  EXPECT_EQ(r.next_u64(), 0x92f89756082a4514ULL);

  lv::Random s(42);
  std::vector<int> got;
  for (int i = 0; i < 10; ++i) got.push_back(s.range(0, 100));
  EXPECT_EQ(got, (std::vector<int>{42, 2, 9, 93, 76, 84, 54, 7, 58, 85}));

  // Ten draws have moved the state on, so getting 42 again shows that reseeding starts the
  // sequence over.
  s.reseed(42);
  EXPECT_EQ(s.range(0, 100), 42);
}

TEST(StoreRandom, IntegerRangesStayInBounds) {
  struct Case {
    int lo, hi;
  };
  // The span from INT_MIN to INT_MAX does not fit in an int, so a width computed as a plain int
  // would overflow.
  const Case cases[] = {{0, 1}, {1, 5}, {-3, 3}, {11111111, 99999999}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 2}};
  lv::Random r(3);
  for (const Case& c : cases) {
    for (int i = 0; i < 2000; ++i) {
      const int v = r.range(c.lo, c.hi);
      ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
      ASSERT_LT(v, c.hi) << c.lo << ".." << c.hi;
    }
  }
  // An empty or reversed range gives its lower bound.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
}

TEST(StoreRandom, IntegerDrawsAreEvenAndChancesExact) {
  lv::Random r(9);
  int count[4] = {};
  for (int i = 0; i < 40000; ++i) ++count[r.range(0, 4)];
  // The standard deviation of each count is about 87, so 500 leaves ample room.
  for (int c : count) EXPECT_NEAR(c, 10000, 500);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(r.chance(0));
    EXPECT_TRUE(r.chance(100));
  }
}

TEST(StoreRandom, FloatRangeIsInclusiveAndSpread) {
  lv::Random r(5);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.range(0.8f, 1.2f);
    ASSERT_GE(v, 0.8f);
    ASSERT_LE(v, 1.2f);
    sum += v;
  }
  EXPECT_NEAR(sum / 20000, 1.0, 0.01);
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

}  // namespace
