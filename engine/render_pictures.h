#pragma once
// Pictures by resource name: "anniu2" or "juese/3" is assets/pictures/juese/3.svg (or .png).
// An SVG is rasterised at exactly the pixel size it is drawn at, once per size, so every copy
// is a plain unscaled one; a PNG is loaded once at its own size. A name that is unsafe, missing
// or unreadable yields no picture and one warning, and the canvas draws a placeholder instead.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render_picture_store.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace lv {

// A name is a relative path of plain steps: no "..", no leading '/', no backslash.
bool valid_picture_name(const std::string& name);

// Finds and loads picture files; shared by every renderer so each problem is reported once.
// Rasterised SVGs are kept in `cache_dir` (if not "") for the next start.
class PictureSource {
 public:
  explicit PictureSource(std::string dir, std::string cache_dir = {})
      : dir_(std::move(dir)), store_(std::move(cache_dir)) {}
  const std::string& dir() const { return dir_; }

  // The file for `name`, or "" with `why` set.
  std::string resolve(const std::string& name, std::string& why) const;
  // The picture at w x h pixels (PNG: its own size), or null after warning once for this name.
  // `sized` tells whether the result depends on w and h.
  SDL_Surface* load(const std::string& name, int w, int h, bool& sized);
  // The same as a texture of `r`, with what of it is opaque; a kept rasterisation is read
  // straight into the texture.
  SDL_Texture* load_texture(SDL_Renderer* r, const std::string& name, int w, int h, bool& sized, Opacity& opacity);
  // What identifies the picture `name` drawn at w x h across runs (its file's bytes and the
  // size), and whether it is kept rasterised: then its size and opacity come from the cache's
  // header, and no pixel is read yet.
  uint64_t content(const std::string& name, int w, int h);
  bool peek(const std::string& name, int w, int h, int& tw, int& th, Opacity& opacity);
  // The kept rasterisation of `name` at w x h read in steps, or null when none is kept.
  std::unique_ptr<PictureStore::Reading> read_in_steps(SDL_Renderer* r, const std::string& name, int w, int h);
  int warnings() const { return static_cast<int>(warned_.size()); }
  const PictureStore& store() const { return store_; }
  PictureStore& store() { return store_; }
  int rasterised() const { return rasterised_; }  // SVGs rasterised, not found in the cache
  int decoded() const { return decoded_; }        // SVGs found rasterised in the cache

 private:
  std::string dir_;
  PictureStore store_;
  int rasterised_ = 0, decoded_ = 0;
  std::set<std::string> warned_;
  const std::string& svg_text(const std::string& file);
  SDL_Surface* rasterise(const std::string& file, int w, int h);
  std::unordered_map<std::string, std::string> svg_texts_;  // by file, read once
  std::string look_up(const std::string& name, std::string& why) const;
  struct Resolved {
    std::string file, why;
  };
  mutable std::unordered_map<std::string, Resolved> resolved_;  // by name, looked up once
  std::unordered_map<std::string, uint64_t> file_keys_;        // a PNG's content, by file
};

// What of an ARGB8888 surface is fully opaque.
Opacity opacity_of(SDL_Surface* s);

class PictureCache {
 public:
  struct Picture {
    SDL_Texture* tex = nullptr;  // null: missing (after loading)
    int w = 0, h = 0;            // the texture's size
    Opacity opacity;             // what of it covers whatever lies under it
    bool loaded = false;
    bool known = false;    // size and opacity known (from the cache), texture perhaps not read yet
    uint64_t content = 0;  // the picture's bytes at this size
    uint64_t used = 0;
    std::string name;  // what it was asked for as
    int want_w = 0, want_h = 0;
    std::unique_ptr<PictureStore::Reading> reading;  // being made ready ahead of its drawing
    bool held = false;  // made ready ahead: kept while idle, within the budget
  };

  PictureCache(SDL_Renderer* renderer, PictureSource& source) : renderer_(renderer), source_(source) {}
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The entry for `name` drawn at w x h pixels, marked as used this frame; nothing is rasterised
  // yet. The reference stays valid until end_frame() lets unused pictures go.
  Picture& at(const std::string& name, int w, int h);
  // Rasterises (or decodes) the entry if that has not happened yet; false when there is no such picture.
  bool ready(Picture& p);
  // Makes the entry's size, opacity and content known, reading only a kept header where one
  // is kept (the pixels wait for ready()); false when there is no such picture.
  bool known(Picture& p);
  // Makes the entry ready ahead of its drawing, about `bytes` of its pixels at a time (a small
  // one at once), while the budget has room for it; true once there is nothing more to do for it
  // (ready, not kept rasterised, or no room), false while more of it is to be read.
  bool prepare(Picture& p, size_t bytes);
  // What was made ready ahead is held no longer: the screens asked for changed (those still
  // asked for are held again as they are prepared).
  void let_go_held();
  // Lets go of the least recently drawn pictures beyond the budget.
  void end_frame();
  int loaded() const { return loaded_; }
  size_t bytes() const { return bytes_; }  // pixels held, 4 bytes each

 private:
  struct Key {
    std::string name;
    int w, h;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  SDL_Renderer* renderer_;
  PictureSource& source_;
  bool peek(Picture& p);
  void finish_reading(Picture& p);
  void let_go(Picture& p);
  bool make_room(size_t size);
  std::unordered_map<Key, Picture, KeyHash> pictures_;
  std::set<std::string> fixed_size_;  // names whose picture does not depend on size (PNGs)
  std::unordered_set<Key, KeyHash> not_kept_;  // prepared ahead and found not kept rasterised
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
  int loaded_ = 0;
};

}  // namespace lv
