#pragma once
// Star strings by star index: gold stars up to five, then red stars, red rings, and flowers. Hero
// cards, the detail page, star-up, summoning and the inscription levels all show them.

#include <array>

inline constexpr std::array<const char*, 16> xingxing_color = {
    "<color=#FFB700>★</color>",
    "<color=#FFB700>★★</color>",
    "<color=#FFB700>★★★</color>",
    "<color=#FFB700>★★★★</color>",
    "<color=#FFB700>★★★★★</color>",
    "<color=#FF2A00>★</color>",
    "<color=#FF2A00>★★</color>",
    "<color=#FF2A00>★★★</color>",
    "<color=#FF2A00>★★★★</color>",
    "<color=#FF2A00>✪</color>",
    "<color=#FF2A00>✪✪</color>",
    "<color=#FF2A00>✪✪✪</color>",
    "<color=#FFF400>✿</color>",
    "<color=#FFF400>✿✿</color>",
    "<color=#FFF400>✿✿</color>",
    "<color=#FFF400>✿✿</color>",
};
