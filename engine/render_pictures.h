#pragma once
// Pictures by resource name: "anniu2" or "juese/3" is assets/pictures/juese/3.svg (or .png).
// SVGs are rasterised at the size they are drawn (in steps, so a pulsing picture is not redrawn
// every frame); PNGs are loaded once. A name that is unsafe, missing or unreadable yields no
// picture and one warning, and the canvas draws a placeholder in its place.

#include <map>
#include <set>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace lv {

// A name is a relative path of plain steps: no "..", no leading '/', no backslash.
bool valid_picture_name(const std::string& name);

// Finds and loads picture files; shared by every renderer so each problem is reported once.
class PictureSource {
 public:
  explicit PictureSource(std::string dir) : dir_(std::move(dir)) {}
  const std::string& dir() const { return dir_; }

  // The file for `name`, or "" with `why` set.
  std::string resolve(const std::string& name, std::string& why) const;
  // A picture for drawing at about w x h pixels (PNG: its own size), or null after warning
  // once for this name. `sized` tells whether the result depends on w and h.
  SDL_Surface* load(const std::string& name, int w, int h, bool& sized);
  int warnings() const { return static_cast<int>(warned_.size()); }

 private:
  std::string dir_;
  std::set<std::string> warned_;
};

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, PictureSource& source) : renderer_(renderer), source_(source) {}
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // Null when there is no such picture (the caller draws the placeholder).
  SDL_Texture* get(const std::string& name, float w, float h);

 private:
  SDL_Renderer* renderer_;
  PictureSource& source_;
  std::map<std::tuple<std::string, int, int>, SDL_Texture*> textures_;
  std::set<std::string> fixed_size_;  // names whose picture does not depend on size
};

// The size an SVG is rasterised at for drawing at `v` pixels: steps of about 19 %.
int picture_bucket(float v);

}  // namespace lv
