// The least a start of the game can cost: SDL's video, the game's 1080 x 1920 canvas (off-screen,
// or a 540 x 960 window with `--window`), both faces the game opens, one text and one present.
// scripts/bench_start.sh times the game's first frame against this program.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
  if (!window) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* win = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* r = nullptr;
  if (window) {
    win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                           SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (win) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (win && !r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  } else {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) r = SDL_CreateSoftwareRenderer(surface);
  }
  TTF_Font* main_face = TTF_OpenFontIndex("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 36, 0);
  TTF_Font* fallback = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 36);
  if (!r || !main_face || !fallback) {
    std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(r, 20, 20, 26, 255);
  SDL_RenderClear(r);
  SDL_Surface* text = TTF_RenderUTF8_Blended(main_face, "\xe5\x9c\xb0\xe5\x9b\xbe 1", SDL_Color{255, 255, 255, 255});
  SDL_Texture* t = text ? SDL_CreateTextureFromSurface(r, text) : nullptr;
  if (t) {
    const SDL_Rect dst{100, 100, text->w, text->h};
    SDL_RenderCopy(r, t, nullptr, &dst);
  }
  SDL_RenderPresent(r);
  if (t) SDL_DestroyTexture(t);
  if (text) SDL_FreeSurface(text);
  TTF_CloseFont(main_face);
  TTF_CloseFont(fallback);
  SDL_DestroyRenderer(r);
  if (surface) SDL_FreeSurface(surface);
  if (win) SDL_DestroyWindow(win);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
