#pragma once
// Checks that an SVG file is well-formed XML and keeps to what the game's rasteriser draws
// faithfully: plain shapes, paths and gradients, no text, CSS, filters or clipping, every
// url(#id) defined, and gradient positions in bounding-box units written as percentages
// (bare numbers there are read as user units and the gradient collapses to one colour).

#include <string>

namespace lvtest {

// "" when `svg` passes, otherwise the first problem found.
std::string svg_problem(const std::string& svg);

}  // namespace lvtest
