/*
 * Checks that an SVG's root tag is rewritten to a given width and height, with the drawing
 * stretched to fill them.
 */
#include <gtest/gtest.h>

#include "engine/render_svg.h"

namespace {

TEST(SvgSized, TheRootTakesTheSizeAndStretchesItsDrawing) {
  const struct {
    const char* in;
    const char* out;  // "" when the size cannot be told
  } cases[] = {
      {R"(<svg xmlns="x" width="128" height="64" viewBox="0 0 128 64"><rect/></svg>)",
       R"(<svg xmlns="x" viewBox="0 0 128 64" width="30" height="20" preserveAspectRatio="none"><rect/></svg>)"},
      {R"(<?xml version="1.0"?><svg width='10px' height='10' preserveAspectRatio="xMidYMid"><g/></svg>)",
       R"(<?xml version="1.0"?><svg viewBox="0 0 10.000000 10.000000" width="30" height="20" preserveAspectRatio="none"><g/></svg>)"},
      {R"(<svgx/><svg viewBox="0 0 1 1"/>)", R"(<svgx/><svg viewBox="0 0 1 1" width="30" height="20" preserveAspectRatio="none"/>)"},
      {R"(<svg width="50%" height="10"><g/></svg>)", ""},
      {R"(<svg width="10" height="10" broken><g/></svg>)", ""},
      {R"(<html></html>)", ""},
  };
  for (const auto& c : cases) {
    const auto got = lv::svg_sized(c.in, 30, 20);
    EXPECT_EQ(got.value_or(""), c.out) << c.in;
  }
  EXPECT_FALSE(lv::svg_sized(cases[0].in, 0, 20)) << "no picture is zero wide";
}

}  // namespace
