/*
 * Checks the engine's text form of numbers against a table of value and text pairs, and checks
 * that its sort leaves items with equal keys in the order they came in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/format.h"

namespace {

TEST(StoreFormat, FloatsInGeneralFormat) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {3, "3"},
      {1.5, "1.5"},
      {-0.25, "-0.25"},
      {2000, "2000"},
      {static_cast<float>(999999) / 100, "9999.99"},  // single precision, as the game computes it
      {static_cast<float>(123) / 100, "1.23"},
      {0.1f, "0.1"},
      {1234567.8, "1234568"},
      {12345678, "12345680"},  // seven significant digits
      {10000000, "10000000"},
      {0.000123456789, "0.0001234568"},
      {0.00000123, "1.23e-06"},
      {1.5e20, "1.5e+20"},
      {9.9999999, "10"},
      {NAN, "NaN"},
      {-INFINITY, "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(lv::format_float(c.v), c.text) << c.v;
}

TEST(StoreFormat, StableSortKeepsEqualsInOrder) {
  struct Item {
    int key, seq;
  };
  // Key 0 sits at seq 4, key 1 at seq 1 and 3, key 2 at seq 0 and 2, so a stable order reads 4, 1,
  // 3, 0, 2.
  std::vector<Item> v{{2, 0}, {1, 1}, {2, 2}, {1, 3}, {0, 4}};
  // The comparison is three-way: it returns a signed difference, not a bool.
  lv::stable_sort(v, [](const Item& a, const Item& b) { return a.key - b.key; });
  std::vector<int> seq;
  for (const Item& i : v) seq.push_back(i.seq);
  EXPECT_EQ(seq, (std::vector<int>{4, 1, 3, 0, 2}));
}

}  // namespace
