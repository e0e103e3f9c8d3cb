#pragma once
// The autoplayer's progression drawn as a small SVG chart: play time against maps cleared.

#include <string>
#include <vector>

#include "app/autoplay.h"

namespace autoplay {

std::string progression_svg(const std::vector<MapCleared>& cleared, double minutes_played);

}  // namespace autoplay
