#include "engine/render_pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include "engine/log.h"

namespace lv {

namespace {
constexpr int kMaxRaster = 2048;
constexpr size_t kMaxTextures = 512;

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

bool valid_picture_name(const std::string& name) {
  if (name.empty() || name.size() > 256 || name[0] == '/') return false;
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    const std::string step = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (step.empty() || step == "." || step == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\' || c == 0x7F) return false;
  return true;
}

int picture_bucket(float v) {
  if (!(v > 16)) return 16;
  const double steps = std::ceil(std::log2(static_cast<double>(v)) * 4 - 1e-9);
  return std::min(kMaxRaster, static_cast<int>(std::ceil(std::exp2(steps / 4))));
}

std::string PictureSource::resolve(const std::string& name, std::string& why) const {
  if (!valid_picture_name(name)) {
    why = "not a picture name";
    return {};
  }
  std::error_code ec;
  const std::string base = dir_ + "/" + name;
  if (ends_with(name, ".svg") || ends_with(name, ".png")) {
    if (std::filesystem::is_regular_file(base, ec)) return base;
  } else {
    for (const char* ext : {".svg", ".png"})
      if (std::filesystem::is_regular_file(base + ext, ec)) return base + ext;
  }
  why = "no such picture in " + dir_;
  return {};
}

SDL_Surface* PictureSource::load(const std::string& name, int w, int h, bool& sized) {
  sized = false;
  std::string why;
  const std::string file = resolve(name, why);
  SDL_Surface* s = nullptr;
  if (!file.empty()) {
    if (ends_with(file, ".svg")) {
      sized = true;
      if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
      }
    } else {
      s = IMG_Load(file.c_str());
    }
    if (!s) why = std::string("cannot read ") + file + ": " + IMG_GetError();
  }
  if (!s && warned_.insert(name).second) log::warn("picture \"" + name + "\": " + why + " (drawing a placeholder)");
  return s;
}

PictureCache::~PictureCache() {
  for (auto& [key, t] : textures_)
    if (t) SDL_DestroyTexture(t);
}

SDL_Texture* PictureCache::get(const std::string& name, float w, float h) {
  const bool fixed = fixed_size_.count(name) > 0;
  auto key = fixed ? std::make_tuple(name, 0, 0) : std::make_tuple(name, picture_bucket(w), picture_bucket(h));
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  if (textures_.size() >= kMaxTextures) {
    for (auto& [k, t] : textures_)
      if (t) SDL_DestroyTexture(t);
    textures_.clear();
  }
  bool sized = false;
  SDL_Surface* s = source_.load(name, std::get<1>(key), std::get<2>(key), sized);
  if (!sized) {
    fixed_size_.insert(name);
    key = std::make_tuple(name, 0, 0);
  }
  SDL_Texture* t = nullptr;
  if (s) {
    t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  textures_[key] = t;
  return t;
}

}  // namespace lv
