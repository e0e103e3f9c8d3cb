#pragma once
// Where the player left the window, so the next start opens it there ("window.json").

#include "engine/files.h"

namespace lv {

struct WindowPlace {
  bool valid = false;
  int x = 0, y = 0, w = 0, h = 0;
  bool fullscreen = false;
};

// An absent or damaged file, or a size no window could have, gives an invalid place.
WindowPlace window_place_load(const FileStore* files);
void window_place_save(const FileStore& files, const WindowPlace& p);

}  // namespace lv
