#include "engine/text_cache.h"

#include <SDL.h>

namespace lv {

namespace {
constexpr size_t kKeepAtLeast = 256;  // below this many textures nothing is let go
constexpr uint64_t kIdleFrames = 300;
}  // namespace

TextCache::~TextCache() {
  for (auto& [key, e] : entries_)
    if (e.tex) SDL_DestroyTexture(e.tex);
}

const TextCache::Entry& TextCache::get(const TextStyle& style) {
  const std::string key = style.key();
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry e;
    ++renders_;
    if (SDL_Surface* s = rasterize_text(fonts_, style)) {
      e.tex = SDL_CreateTextureFromSurface(renderer_, s);
      e.w = s->w;
      e.h = s->h;
      SDL_FreeSurface(s);
      if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    }
    it = entries_.emplace(key, e).first;
  }
  it->second.used = frame_;
  return it->second;
}

void TextCache::end_frame() {
  ++frame_;
  if (entries_.size() <= kKeepAtLeast || frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.used > kIdleFrames) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace lv
