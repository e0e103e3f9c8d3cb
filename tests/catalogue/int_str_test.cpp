#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "catalogue/globe.h"
#include "engine/format.h"

namespace {

TEST(IntStr, FormatsCompactlyAndTruncates) {
  const struct {
    int64_t sz;
    const char* shown;
  } cases[] = {
      {0, "0"},
      {9999, "9999"},
      {10000, "1w"},
      {10099, "1w"},
      {12345, "1.23w"},
      {15000, "1.5w"},
      {19999, "1.99w"},
      {1000000, "100w"},
      {99999999, "9999.99w"},
      {100000000, "1e"},
      {123456789, "1.23e"},
      {105000000, "1.05e"},
      {-1, "-1"},
      {-123456789, "-123456789"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      // Far beyond single precision, still truncated rather than rounded up.
      {9999999999999999, "99999999.99e"},
      {std::numeric_limits<int64_t>::max(), "92233720368.54e"},
  };
  for (const auto& c : cases) EXPECT_EQ(globe::int_str(c.sz), c.shown) << c.sz;
}

// Across the range a single-precision value holds exactly, the result is the hundredths count
// over 100 written in general float format.
TEST(IntStr, MatchesFloatFormattingWhereFloatIsExact) {
  for (int64_t sz = 10000; sz < 10000000000000; sz = sz * 1002 / 1000 + 7) {
    const bool wan = sz < 100000000;
    const auto q = static_cast<int32_t>(sz / (wan ? 100 : 1000000));
    const float f = static_cast<float>(q) / 100.0f;
    ASSERT_EQ(globe::int_str(sz), lv::format_float(f) + (wan ? "w" : "e")) << sz;
  }
}

}  // namespace
