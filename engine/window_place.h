#pragma once
// Where the player left the window, so the next start opens it there ("window.json").

#include <vector>

#include "engine/files.h"

namespace lv {

struct WindowPlace {
  bool valid = false;
  int x = 0, y = 0, w = 0, h = 0;
  bool fullscreen = false;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
// The title bar above a window's top edge, as the desktop draws it.
inline constexpr int kTitleBar = 32;

// Where the window opens, given the displays' usable areas: the saved place while its whole
// title bar height and a good part of its width, and a quarter of its area, are on one display
// (so the player can reach the bar and drag it); otherwise w x h centred on the first display,
// shrunk (keeping its shape) to fit within it.
Rect place_window(const WindowPlace& saved, const std::vector<Rect>& displays, int w, int h);

// An absent or damaged file, or a size no window could have, gives an invalid place.
WindowPlace window_place_load(const FileStore* files);
void window_place_save(const FileStore& files, const WindowPlace& p);

}  // namespace lv
