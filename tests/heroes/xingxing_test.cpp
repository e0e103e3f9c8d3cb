// The fixed tables the hero screens show, pinned row by row: the screen tests read them, so a
// wrong row must fail here.

#include <gtest/gtest.h>

#include <string>

#include "heroes/wenyao_guize.h"
#include "heroes/xingxing.h"

namespace {

TEST(StarStrings, GoldThenRedThenRingsThenFlowers) {
  const struct {
    int xingxing;
    const char* shown;
  } rows[] = {
      {0, "<color=#FFB700>★</color>"},      {4, "<color=#FFB700>★★★★★</color>"}, {5, "<color=#FF2A00>★</color>"},
      {8, "<color=#FF2A00>★★★★</color>"}, {9, "<color=#FF2A00>✪</color>"},      {11, "<color=#FF2A00>✪✪✪</color>"},
      {12, "<color=#FFF400>✿</color>"},    {13, "<color=#FFF400>✿✿</color>"},    {15, "<color=#FFF400>✿✿</color>"},
  };
  for (const auto& r : rows) EXPECT_EQ(std::string(xingxing_color[r.xingxing]), r.shown) << r.xingxing;
}

TEST(EmblemSockets, OpenAtAwakeningFiveTenFifteenTwenty) {
  EXPECT_EQ(wenyao::juexing_mw_sz, (std::array<int32_t, 4>{5, 10, 15, 20}));
}

}  // namespace
