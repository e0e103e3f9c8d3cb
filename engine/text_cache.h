#pragma once
// Text textures for one renderer, keyed on content and style: a text is drawn into a texture
// once and again only when what it shows changes. Textures unused for a while are let go.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render_picture_store.h"
#include "engine/text_raster.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace lv {

class TextCache {
 public:
  struct Entry {
    SDL_Texture* tex = nullptr;  // null: nothing to draw (or not read yet)
    int w = 0, h = 0;
    uint64_t used = 0;
    // Kept in the store: its size is known, its pixels are read when it is first painted.
    std::unique_ptr<TextStyle> pending;
    uint64_t kept = 0;
    bool replaced = false;  // the control that showed it shows another text now
  };

  // Texts drawn once are kept in `store` (if given) for the next start.
  TextCache(SDL_Renderer* renderer, FontSet& fonts, const PictureStore* store = nullptr)
      : renderer_(renderer), fonts_(fonts), store_(store) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // `key`, when given, is style.key() already made. A text kept in the store comes back with
  // its size only; ready() reads it. `owner` (not 0) names what shows it, so that a text it no
  // longer shows (a log's older version) can go soon.
  Entry& get(const TextStyle& style, const std::string* key = nullptr, uint64_t owner = 0);
  // The entry's texture, read (or, failing that, drawn) now if it was not yet; false: nothing to draw.
  bool ready(Entry& e);
  // Reads the text ahead of its drawing when it is kept in the store and not large; true when
  // that took any work.
  bool prepare(const TextStyle& style, const std::string& key);
  // The texts drawn in the frame just ended are kept in the store when `keep` (the first frame,
  // or a frame that opened a screen); a text that changes as the game runs (a clock, a battle
  // log) is drawn in small frames and would fill the store for nothing. Large ones only when
  // `keep_large`: a battle log grows in frames that repaint much but open nothing.
  void end_frame(bool keep, bool keep_large = true);
  int renders() const { return renders_; }  // how many times a text was drawn into a texture
  int decoded() const { return decoded_; }  // how many were found drawn in the store instead
  size_t size() const { return entries_.size(); }
  size_t bytes() const { return bytes_ + lines_.bytes(); }  // pixels held by textures and kept lines
  // Lets go of every text drawn (the faces changed).
  void clear();

 private:
  void draw(Entry& e, const TextStyle& style);
  void adopt(Entry& e, SDL_Texture* t);
  bool kept(Entry& e, const std::string& key);  // found in the store: its size known, its pixels pending
  void let_go_large();
  using Entries = std::unordered_map<std::string, Entry>;
  Entries::iterator erase(Entries::iterator it);

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  const PictureStore* store_;
  std::unordered_map<std::string, Entry> entries_;
  struct Fresh {
    uint64_t key;
    SDL_Surface* pixels;
  };
  std::vector<Fresh> fresh_;  // drawn this frame, kept or let go at its end
  std::unordered_set<std::string> not_kept_;  // prepared ahead and found not kept (or large)
  std::vector<std::string> large_;  // the keys of the large texts held, let go soon after their last drawing
  std::unordered_map<uint64_t, std::string> shows_;  // by owner, the key of the text it showed last
  std::vector<std::string> replaced_;                // the keys of large-ish texts no longer shown by their owner
  TextLines lines_;           // the lines of texts drawn, for the next texts that share them
  size_t bytes_ = 0;  // pixels held by the textures, 4 bytes each
  uint64_t frame_ = 0;
  int renders_ = 0, decoded_ = 0;
};

}  // namespace lv
