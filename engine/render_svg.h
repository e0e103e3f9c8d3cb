#pragma once
// Fitting an SVG document to an exact pixel size: its root element is given that width and
// height, and its drawing is stretched to fill them (as a picture drawn into a control's box is).

#include <optional>
#include <string>

namespace lv {

// The document with its root sized to w x h and preserveAspectRatio="none"; a root without a
// viewBox gets one from its own width and height. Nullopt when the root's size cannot be told.
std::optional<std::string> svg_sized(const std::string& svg, int w, int h);

}  // namespace lv
