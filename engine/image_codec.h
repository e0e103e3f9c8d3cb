#pragma once
// The picture codec library (SVG rasterising, PNG reading and writing), opened on first use: a
// start whose pictures are all kept rasterised in the cache never loads it, nor the many
// libraries it pulls in. Without the library every call fails with a clear error.

#include <SDL_rwops.h>
#include <SDL_surface.h>

#include <string>

namespace lv::codec {

SDL_Surface* load_svg(SDL_RWops* rw);                     // at the document's own size
SDL_Surface* load_sized_svg(SDL_RWops* rw, int w, int h);  // fitted into w x h
SDL_Surface* load(const std::string& file);               // any picture file it reads
bool save_png(SDL_Surface* s, SDL_RWops* to);              // closes `to`
// What the last failure was, or why the library could not be opened.
std::string error();
// The library's version this program was built against, for keys of what it rasterised.
std::string built_version();

}  // namespace lv::codec
