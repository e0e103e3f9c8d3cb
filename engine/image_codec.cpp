/*
 * Forwards picture calls to SDL_image through a table of function pointers that is filled once per
 * process. Loads and saves pass usable() first, which puts the stored reason into SDL's error slot
 * when the table is unfit. That way error() reads both kinds of failure from one place.
 */
#include "engine/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>

namespace lv::codec {

namespace {

struct Library {
  void* handle = nullptr;
  // Empty means usable; otherwise the reason, kept because a failed opening is not tried again.
  std::string why;
  // decltype takes only the signature, so these fields add no link-time need for the library.
  decltype(&IMG_LoadSVG_RW) svg = nullptr;
  decltype(&IMG_LoadSizedSVG_RW) sized_svg = nullptr;
  decltype(&IMG_Load) load = nullptr;
  decltype(&IMG_SavePNG_RW) save_png = nullptr;
};

const Library& library() {
  static Library lib;
  static std::once_flag opened;
  std::call_once(opened, [] {
#ifdef __EMSCRIPTEN__
    // A browser loads no libraries at run time: the codec is linked in.
    lib.svg = IMG_LoadSVG_RW;
    lib.sized_svg = IMG_LoadSizedSVG_RW;
    lib.load = IMG_Load;
    lib.save_png = IMG_SavePNG_RW;
    return;
#endif
    // The versioned runtime name goes first; the bare one usually exists only with development
    // packages.
    for (const char* name : {"libSDL2_image-2.0.so.0", "libSDL2_image.so"}) {
      lib.handle = SDL_LoadObject(name);
      if (lib.handle) break;
    }
    if (!lib.handle) {
      lib.why = std::string("cannot open the picture library: ") + SDL_GetError();
      return;
    }
    lib.svg = reinterpret_cast<decltype(lib.svg)>(SDL_LoadFunction(lib.handle, "IMG_LoadSVG_RW"));
    lib.sized_svg = reinterpret_cast<decltype(lib.sized_svg)>(SDL_LoadFunction(lib.handle, "IMG_LoadSizedSVG_RW"));
    lib.load = reinterpret_cast<decltype(lib.load)>(SDL_LoadFunction(lib.handle, "IMG_Load"));
    lib.save_png = reinterpret_cast<decltype(lib.save_png)>(SDL_LoadFunction(lib.handle, "IMG_SavePNG_RW"));
    // One missing function rules out all four, so callers need not test single pointers.
    if (!lib.svg || !lib.sized_svg || !lib.load || !lib.save_png) lib.why = "the picture library is too old";
  });
  return lib;
}

bool usable() {
  const Library& lib = library();
  if (lib.why.empty()) return true;
  // Set again at each refusal, since other SDL calls may have overwritten the message.
  SDL_SetError("%s", lib.why.c_str());
  return false;
}

}  // namespace

SDL_Surface* load_svg(SDL_RWops* rw) { return usable() ? library().svg(rw) : nullptr; }
SDL_Surface* load_sized_svg(SDL_RWops* rw, int w, int h) { return usable() ? library().sized_svg(rw, w, h) : nullptr; }
SDL_Surface* load(const std::string& file) { return usable() ? library().load(file.c_str()) : nullptr; }

bool save_png(SDL_Surface* s, SDL_RWops* to) {
  if (!usable()) {
    // The stream is closed here too, so the caller gives up `to` whatever the result.
    SDL_RWclose(to);
    return false;
  }
  return library().save_png(s, to, 1) == 0;
}

std::string error() { return SDL_GetError(); }

std::string built_version() {
  return std::to_string(SDL_IMAGE_MAJOR_VERSION) + "." + std::to_string(SDL_IMAGE_MINOR_VERSION) + "." +
         std::to_string(SDL_IMAGE_PATCHLEVEL);
}

}  // namespace lv::codec
