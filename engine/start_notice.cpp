#include "engine/start_notice.h"

#include <SDL.h>

#include <cstdio>

namespace lv {

void show_start_problem(const std::string& problem, bool headless) {
  std::fprintf(stderr, "lumivar: %s\n", problem.c_str());
  std::fflush(stderr);
  if (headless) return;
  // Works before SDL is started; without a display it fails quietly, and stderr has it.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lumivar", ("Lumivar 无法启动:\n" + problem).c_str(), nullptr);
}

}  // namespace lv
