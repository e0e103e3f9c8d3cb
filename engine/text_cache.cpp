#include "engine/text_cache.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/render_blend.h"

namespace lv {

namespace {
constexpr size_t kKeepAtLeast = 256;  // below this many textures nothing idle is let go
constexpr uint64_t kIdleFrames = 300;
constexpr size_t kBudgetBytes = 16u << 20;  // texts that change every tick (logs, feeds) stay within this
constexpr long kLargeText = 1080 * 1920 / 8;  // a log or a page of text: kept only when its screen opens
constexpr uint64_t kLargeIdleFrames = 8;
// A text of this many pixels or more that its control no longer shows (the log's older version,
// a count that moved on) is let go as soon as it has not been drawn for kLargeIdleFrames; smaller
// ones (a card's name, which a list shows again as it scrolls back) wait for the idle rule.
constexpr long kReplacedText = 12 * 1024;
// Any text of this many pixels or more not drawn for this long is let go, however few are held.
constexpr long kSizeableText = 4 * 1024;
constexpr uint64_t kSizeableIdleFrames = 1200;
constexpr size_t kMaxOwners = 8192;
}  // namespace

TextCache::~TextCache() {
  for (const Fresh& f : fresh_) SDL_FreeSurface(f.pixels);
  for (auto& [key, e] : entries_)
    if (e.tex) SDL_DestroyTexture(e.tex);
}

void TextCache::clear() {
  for (auto& [key, e] : entries_)
    if (e.tex) SDL_DestroyTexture(e.tex);
  entries_.clear();
  bytes_ = 0;
  lines_.clear();
  large_.clear();
  shows_.clear();
  replaced_.clear();
}

TextCache::Entry& TextCache::get(const TextStyle& style, const std::string* made, uint64_t owner) {
  const std::string own = made ? std::string() : style.key();
  const std::string& key = made ? *made : own;
  if (owner) {
    if (shows_.size() > kMaxOwners) shows_.clear();  // controls come and go: their places are forgotten now and then
    std::string& last = shows_[owner];
    if (last != key) {
      if (auto was = entries_.find(last); was != entries_.end() && !was->second.replaced &&
                                          static_cast<long>(was->second.w) * was->second.h >= kReplacedText) {
        was->second.replaced = true;
        replaced_.push_back(last);
      }
      last = key;
    }
  }
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry e;
    if (kept(e, key)) {
      e.pending = std::make_unique<TextStyle>(style);
    } else {
      draw(e, style);
    }
    it = entries_.emplace(key, std::move(e)).first;
  }
  it->second.used = frame_;
  it->second.replaced = false;
  return it->second;
}

bool TextCache::kept(Entry& e, const std::string& key) {
  e.kept = picture_key("text\n" + fonts_.identity() + "\n" + key, 0, 0);
  Opacity opacity;
  return store_ && store_->peek(e.kept, e.w, e.h, opacity);
}

bool TextCache::prepare(const TextStyle& style, const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    if (not_kept_.count(key)) return false;
    Entry e;
    if (!kept(e, key) || static_cast<long>(e.w) * e.h > kLargeText) {
      not_kept_.insert(key);  // drawn when it is shown; not looked for again
      return false;
    }
    e.pending = std::make_unique<TextStyle>(style);
    e.used = frame_;
    it = entries_.emplace(key, std::move(e)).first;
  }
  Entry& e = it->second;
  if (!e.pending) return false;
  // Read from the store only: a text that cannot be is drawn when it is shown, not in a slice.
  Opacity opacity;
  SDL_Texture* t = store_->find_texture(renderer_, e.kept, opacity);
  if (t) adopt(e, t);
  return t != nullptr;
}

bool TextCache::ready(Entry& e) {
  if (e.pending) {
    Opacity opacity;
    if (SDL_Texture* t = store_ ? store_->find_texture(renderer_, e.kept, opacity) : nullptr) {
      adopt(e, t);
    } else {
      draw(e, *e.pending);  // the kept pixels were damaged: drawn again
    }
    e.pending.reset();
  }
  return e.tex != nullptr;
}

// A texture read from the store for a pending entry.
void TextCache::adopt(Entry& e, SDL_Texture* t) {
  ++decoded_;
  e.tex = t;
  SDL_QueryTexture(t, nullptr, nullptr, &e.w, &e.h);
  SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
  bytes_ += static_cast<size_t>(e.w) * e.h * 4;
  if (static_cast<long>(e.w) * e.h > kLargeText) large_.push_back(e.pending->key());
  e.pending.reset();
}

void TextCache::draw(Entry& e, const TextStyle& style) {
  if (SDL_Surface* s = rasterize_text(fonts_, style, &lines_)) {
    ++renders_;
    e.tex = readable_texture(renderer_, s);
    e.w = s->w;
    e.h = s->h;
    if (store_) fresh_.push_back({e.kept, s});
    else SDL_FreeSurface(s);
  } else {
    ++renders_;
  }
  if (e.tex) {
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    bytes_ += static_cast<size_t>(e.w) * e.h * 4;
    if (static_cast<long>(e.w) * e.h > kLargeText) large_.push_back(style.key());
  }
}

void TextCache::end_frame(bool keep, bool keep_large) {
  for (const Fresh& f : fresh_) {
    if (keep && (keep_large || static_cast<long>(f.pixels->w) * f.pixels->h <= kLargeText)) store_->keep(f.key, f.pixels, Opacity{});
    SDL_FreeSurface(f.pixels);
  }
  fresh_.clear();
  ++frame_;
  let_go_large();
  // Now and then, what has not been drawn for a while: any text while more than a few are held,
  // and a sizeable one in any case.
  if (frame_ % 60 == 0)
    for (auto it = entries_.begin(); it != entries_.end();) {
      const uint64_t idle = frame_ - it->second.used;
      const bool sizeable = static_cast<long>(it->second.w) * it->second.h >= kSizeableText;
      const bool goes = (idle > kIdleFrames && entries_.size() > kKeepAtLeast) || (sizeable && idle > kSizeableIdleFrames);
      it = goes ? erase(it) : std::next(it);
    }
  if (bytes_ <= kBudgetBytes) return;
  // Past the budget: least recently drawn first; nothing drawn in the frame just ended is let go.
  std::vector<std::pair<uint64_t, const std::string*>> order;
  for (auto& [key, e] : entries_)
    if (e.used + 1 < frame_) order.emplace_back(e.used, &key);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> going;
  size_t left = bytes_;
  for (auto& [used, key] : order) {
    if (left <= kBudgetBytes) break;
    const Entry& e = entries_.at(*key);
    if (e.tex) left -= static_cast<size_t>(e.w) * e.h * 4;
    going.push_back(*key);
  }
  for (const std::string& key : going) erase(entries_.find(key));
}

// A large text (a log, a page) changes as a whole or goes with its screen: one not drawn for a
// few frames is let go at once instead of filling the budget that the small ones share.
void TextCache::let_go_large() {
  if (frame_ % kLargeIdleFrames != 0) return;
  auto idle = [&](const std::string& key, bool replaced) {
    auto it = entries_.find(key);
    if (it == entries_.end() || (replaced && !it->second.replaced)) return true;  // gone, or shown again
    if (it->second.used + kLargeIdleFrames >= frame_) return false;
    erase(it);
    return true;
  };
  std::erase_if(large_, [&](const std::string& key) { return idle(key, false); });
  std::erase_if(replaced_, [&](const std::string& key) { return idle(key, true); });
}

TextCache::Entries::iterator TextCache::erase(Entries::iterator it) {
  if (it->second.tex) {  // one not read yet holds no pixels
    SDL_DestroyTexture(it->second.tex);
    bytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
  }
  return entries_.erase(it);
}

}  // namespace lv
