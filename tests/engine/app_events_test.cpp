/*
 * Pushes SDL events at a host with an open window and checks which callbacks the game receives,
 * then saves and reloads a window place. Pushed events wait in SDL's queue until advance handles
 * them, so the callbacks are registered before that call.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/host.h"
#include "engine/window_place.h"
#include "store_temp_dir.h"

namespace {

// A real window (SDL's dummy video driver under the tests), fed the events a desktop or a
// phone sends.
TEST(AppEvents, KeysAndLifecycleReachTheGame) {
  TempDir dir;
  lv::HostOptions opt;
  opt.data_dir = dir.dir;
  lv::Host host(opt);
  std::string err;
  ASSERT_TRUE(host.open_window(err)) << err;
  int backs = 0;
  std::vector<lv::Lifecycle> seen;
  host.on_back([&] { ++backs; });
  host.on_lifecycle([&](lv::Lifecycle l) { seen.push_back(l); });

  // Escape and the Android back key both count as back; the letter must not, which makes two.
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_a}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  for (Uint32 t : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND, SDL_APP_TERMINATING}) {
    SDL_Event e{};
    e.type = t;
    SDL_PushEvent(&e);
  }
  host.advance(1);
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(seen, (std::vector<lv::Lifecycle>{lv::Lifecycle::Background, lv::Lifecycle::Foreground,
                                              lv::Lifecycle::Terminating}));
}

// Closing the window ends the run the way the game's own quit does: the game hears it is
// stopping first, once.
TEST(AppEvents, ClosingTheWindowTellsTheGameItIsStopping) {
  TempDir dir;
  lv::HostOptions opt;
  opt.data_dir = dir.dir;
  lv::Host host(opt);
  std::string err;
  ASSERT_TRUE(host.open_window(err)) << err;
  std::vector<lv::Lifecycle> seen;
  host.on_lifecycle([&](lv::Lifecycle l) { seen.push_back(l); });
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  host.advance(1);
  EXPECT_TRUE(host.quitting());
  // The close event has already reported the stop, so this second request must not report it
  // again.
  host.quit();
  EXPECT_EQ(seen, std::vector<lv::Lifecycle>{lv::Lifecycle::Terminating});
}

TEST(WindowPlace, RemembersThePlaceAndIgnoresADamagedFile) {
  TempDir dir;
  lv::FileStore files(dir.dir);
  lv::window_place_save(files, {.valid = true, .x = 40, .y = 60, .w = 600, .h = 1000, .fullscreen = true});
  const lv::WindowPlace p = lv::window_place_load(&files);
  EXPECT_TRUE(p.valid);
  EXPECT_EQ(p.x, 40);
  EXPECT_EQ(p.h, 1000);
  EXPECT_TRUE(p.fullscreen);
  // In turn: cut-off JSON, an array instead of an object, a width too small, text where a number
  // belongs, and a height far out of range. Each must load as not valid, so values from a bad file
  // are not used.
  for (const char* bad : {"{", "[]", R"({"x": 0, "y": 0, "w": 5, "h": 900})", R"({"x": "a", "y": 0, "w": 500, "h": 900})",
                          R"({"x": 0, "y": 0, "w": 500, "h": 1e12})"}) {
    ASSERT_TRUE(files.write("window.json", bad));
    EXPECT_FALSE(lv::window_place_load(&files).valid) << bad;
  }
}

}  // namespace
