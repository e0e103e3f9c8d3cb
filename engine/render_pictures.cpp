#include "engine/render_pictures.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/image_codec.h"
#include "engine/render_blend.h"
#include "engine/log.h"
#include "engine/render_svg.h"

namespace lv {

namespace {
constexpr int kMaxRaster = 4096;
constexpr size_t kKeepAtLeast = 64;         // below this many pictures nothing is let go
constexpr size_t kBudgetBytes = 32u << 20;  // pulsing pictures leave a size behind every frame
// A picture of a quarter of the canvas or more (a tab's backdrop, a panel) not drawn for this
// many frames is let go: reading it again when its tab opens costs a few milliseconds.
constexpr long kLargePixels = 1080L * 1920 / 4;
constexpr uint64_t kLargeIdleFrames = 120;
// The room beyond the budget for small pictures drawn in the last ten seconds.
constexpr long kSmallPixels = 320L * 320;
constexpr uint64_t kRecentFrames = 600;
constexpr size_t kRecentBytes = 8u << 20;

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

std::string PictureSource::resolve(const std::string& name, std::string& why) const {
  // Each name is looked up on the disk once: frames ask again and again, and a lookup in a
  // browser's file system costs far more than the drawing it serves.
  if (auto it = resolved_.find(name); it != resolved_.end()) {
    why = it->second.why;
    return it->second.file;
  }
  Resolved& r = resolved_[name];
  r.file = look_up(name, r.why);
  why = r.why;
  return r.file;
}

std::string PictureSource::look_up(const std::string& name, std::string& why) const {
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

const std::string& PictureSource::svg_text(const std::string& file) {
  auto text = svg_texts_.find(file);
  if (text == svg_texts_.end()) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    text = svg_texts_.emplace(file, ss.str()).first;
  }
  return text->second;
}

SDL_Surface* PictureSource::rasterise(const std::string& file, int w, int h) {
  const std::string& text = svg_text(file);
  // Stretched to exactly w x h; a root whose size cannot be told is drawn to fit instead.
  const std::optional<std::string> fitted = svg_sized(text, w, h);
  const std::string& doc = fitted ? *fitted : text;
  SDL_Surface* s = nullptr;
  if (SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()))) {
    s = fitted ? codec::load_svg(rw) : codec::load_sized_svg(rw, w, h);
    SDL_RWclose(rw);
  }
  if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    s = c;
  }
  if (s) {
    ++rasterised_;
    store_.keep(picture_key(text, w, h), s, opacity_of(s));
  }
  return s;
}

SDL_Surface* PictureSource::load(const std::string& name, int w, int h, bool& sized) {
  sized = false;
  std::string why;
  const std::string file = resolve(name, why);
  SDL_Surface* s = nullptr;
  if (!file.empty()) {
    sized = ends_with(file, ".svg");
    s = sized ? rasterise(file, w, h) : codec::load(file);
    if (!s) why = std::string("cannot read ") + file + ": " + codec::error();
  }
  if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    s = c;
    if (!s) why = std::string("cannot convert ") + file + ": " + SDL_GetError();
  }
  if (!s && warned_.insert(name).second) log::warn("picture \"" + name + "\": " + why + " (drawing a placeholder)");
  return s;
}

SDL_Texture* PictureSource::load_texture(SDL_Renderer* r, const std::string& name, int w, int h, bool& sized,
                                         Opacity& opacity) {
  std::string why;
  const std::string file = resolve(name, why);
  if (!file.empty() && ends_with(file, ".svg")) {
    if (SDL_Texture* t = store_.find_texture(r, picture_key(svg_text(file), w, h), opacity)) {
      sized = true;
      ++decoded_;
      return t;
    }
  }
  SDL_Surface* s = load(name, w, h, sized);
  if (!s) return nullptr;
  opacity = opacity_of(s);
  SDL_Texture* t = readable_texture(r, s);
  SDL_FreeSurface(s);
  return t;
}

uint64_t PictureSource::content(const std::string& name, int w, int h) {
  std::string why;
  const std::string file = resolve(name, why);
  if (file.empty()) return 0;
  if (ends_with(file, ".svg")) return picture_key(svg_text(file), w, h);
  if (auto it = file_keys_.find(file); it != file_keys_.end()) return it->second;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  const auto when = static_cast<long long>(std::filesystem::last_write_time(file, ec).time_since_epoch().count());
  return file_keys_[file] = picture_key(file + ":" + std::to_string(size) + ":" + std::to_string(when), 0, 0);
}

bool PictureSource::peek(const std::string& name, int w, int h, int& tw, int& th, Opacity& opacity) {
  std::string why;
  const std::string file = resolve(name, why);
  return !file.empty() && ends_with(file, ".svg") && store_.peek(picture_key(svg_text(file), w, h), tw, th, opacity);
}

std::unique_ptr<PictureStore::Reading> PictureSource::read_in_steps(SDL_Renderer* r, const std::string& name, int w, int h) {
  std::string why;
  const std::string file = resolve(name, why);
  if (file.empty() || !ends_with(file, ".svg")) return nullptr;
  auto rd = store_.read_in_steps(r, picture_key(svg_text(file), w, h));
  if (rd) ++decoded_;
  return rd;
}

Opacity opacity_of(SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return {};
  return opacity_of(static_cast<const uint8_t*>(s->pixels), s->w, s->h, s->pitch);
}

size_t PictureCache::KeyHash::operator()(const Key& k) const {
  // Mixed in 64 bits whatever size_t is (32 on wasm32), then folded.
  const uint64_t m = (static_cast<uint64_t>(static_cast<uint32_t>(k.h)) << 32 | static_cast<uint32_t>(k.w)) *
                     0x9E3779B97F4A7C15ull;
  return std::hash<std::string>()(k.name) ^ static_cast<size_t>(m ^ (m >> 32));
}

PictureCache::~PictureCache() {
  for (auto& [key, p] : pictures_)
    if (p.tex) SDL_DestroyTexture(p.tex);
}

PictureCache::Picture& PictureCache::at(const std::string& name, int w, int h) {
  const bool fixed = fixed_size_.count(name) > 0;
  Key key{name, fixed ? 0 : std::clamp(w, 1, kMaxRaster), fixed ? 0 : std::clamp(h, 1, kMaxRaster)};
  auto it = pictures_.find(key);
  if (it == pictures_.end()) {
    Picture p;
    p.name = name;
    p.want_w = key.w;
    p.want_h = key.h;
    it = pictures_.emplace(std::move(key), std::move(p)).first;
  }
  it->second.used = frame_;
  return it->second;
}

bool PictureCache::known(Picture& p) {
  if (p.loaded) return p.tex != nullptr;
  return p.known || peek(p) || ready(p);
}

// The size, opacity and content from the kept header alone, where one is kept.
bool PictureCache::peek(Picture& p) {
  if (p.want_w <= 0 || !source_.peek(p.name, p.want_w, p.want_h, p.w, p.h, p.opacity)) return false;
  p.known = true;
  p.content = source_.content(p.name, p.want_w, p.want_h);
  return true;
}

bool PictureCache::prepare(Picture& p, size_t bytes) {
  if (p.loaded) return true;
  if (!p.reading) {
    const Key key{p.name, p.want_w, p.want_h};
    if (p.want_w <= 0 || not_kept_.count(key)) return true;
    // The kept header read here, not when the screen opens: its frame then checks no file.
    if (!p.known && !peek(p)) {
      not_kept_.insert(key);  // rasterised when it is drawn; not looked for again
      return true;
    }
    const size_t size = static_cast<size_t>(p.w) * p.h * 4;
    if (bytes_ + size > kBudgetBytes && !make_room(size)) return true;
    p.reading = source_.read_in_steps(renderer_, p.name, p.want_w, p.want_h);
    if (!p.reading) return true;
    p.held = true;
    p.w = p.reading->w();
    p.h = p.reading->h();
    bytes_ += size;
    if (size > bytes) return false;  // a large one's new texture is a slice's work of its own
  }
  if (!p.reading->step(bytes) && !p.reading->failed()) return false;
  // Read, or damaged (then made as usual when it is drawn: a slice rasterises nothing).
  if (p.reading->failed()) {
    bytes_ -= static_cast<size_t>(p.w) * p.h * 4;
    p.reading.reset();
    return true;
  }
  finish_reading(p);
  return true;
}

// A reading done (or failed: the picture is then loaded as it would have been).
void PictureCache::finish_reading(Picture& p) {
  bytes_ -= static_cast<size_t>(p.w) * p.h * 4;
  if (SDL_Texture* t = p.reading->take()) {
    p.tex = t;
    p.opacity = p.reading->opacity();
    p.loaded = p.known = true;
    p.content = source_.content(p.name, p.want_w, p.want_h);
    bytes_ += static_cast<size_t>(p.w) * p.h * 4;
    ++loaded_;
  }
  p.reading.reset();
}

void PictureCache::let_go_held() {
  for (auto& [key, p] : pictures_) p.held = false;
}

// Room for `size` more bytes within the budget, made by letting go of the least recently drawn
// pictures that are not held and were not drawn in the last two frames; false when there is not.
bool PictureCache::make_room(size_t size) {
  std::vector<std::pair<uint64_t, const Key*>> order;
  size_t free_able = 0;
  for (auto& [key, p] : pictures_)
    if (!p.held && !p.reading && p.tex && p.used + 1 < frame_) {
      order.emplace_back(p.used, &key);
      free_able += static_cast<size_t>(p.w) * p.h * 4;
    }
  if (bytes_ + size > kBudgetBytes + free_able) return false;
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [used, key] : order) {
    if (bytes_ + size <= kBudgetBytes) break;
    auto it = pictures_.find(*key);
    let_go(it->second);
    pictures_.erase(it);
  }
  return bytes_ + size <= kBudgetBytes;
}

void PictureCache::let_go(Picture& p) {
  if (p.tex) SDL_DestroyTexture(p.tex);
  if (p.tex || p.reading) bytes_ -= static_cast<size_t>(p.w) * p.h * 4;
  p.tex = nullptr;
  p.reading.reset();
}

bool PictureCache::ready(Picture& p) {
  if (p.reading) {  // the rest of what was being read ahead, now
    while (!p.reading->step(SIZE_MAX) && !p.reading->failed()) {
    }
    finish_reading(p);
  }
  if (p.loaded) return p.tex != nullptr;
  p.loaded = p.known = true;
  p.content = source_.content(p.name, p.want_w, p.want_h);
  bool sized = false;
  p.tex = source_.load_texture(renderer_, p.name, p.want_w, p.want_h, sized, p.opacity);
  ++loaded_;
  if (!sized) {
    fixed_size_.insert(p.name);  // later sizes share one entry; this one stays valid
    p.want_w = p.want_h = 0;
  }
  if (!p.tex) return false;
  SDL_QueryTexture(p.tex, nullptr, nullptr, &p.w, &p.h);
  bytes_ += static_cast<size_t>(p.w) * p.h * 4;
  return true;
}

void PictureCache::end_frame() {
  ++frame_;
  if (frame_ % 30 == 0)
    for (auto it = pictures_.begin(); it != pictures_.end();) {
      Picture& p = it->second;
      const bool large = p.tex && static_cast<long>(p.w) * p.h >= kLargePixels;
      if (!large || p.held || p.used + kLargeIdleFrames >= frame_) {
        ++it;
        continue;
      }
      let_go(p);
      it = pictures_.erase(it);
    }
  if (bytes_ <= kBudgetBytes && pictures_.size() <= 4096) return;
  std::vector<std::pair<uint64_t, const Key*>> order;
  for (auto& [key, p] : pictures_)
    if (p.used + 1 < frame_) order.emplace_back(p.used, &key);
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Small pictures drawn lately stay, the latest first, in a room of their own: a portrait
  // pulsing at a hit is drawn at some twenty sizes, and the next hit draws them all again.
  std::vector<bool> spared(order.size());
  size_t spared_bytes = 0;
  for (size_t i = order.size(); i-- > 0;) {
    const Picture& p = pictures_.at(*order[i].second);
    const size_t b = static_cast<size_t>(p.w) * p.h * 4;
    if (p.tex && static_cast<long>(p.w) * p.h <= kSmallPixels && p.used + kRecentFrames >= frame_ &&
        spared_bytes + b <= kRecentBytes) {
      spared[i] = true;
      spared_bytes += b;
    }
  }
  for (size_t i = 0; i < order.size(); ++i) {
    if (pictures_.size() <= kKeepAtLeast || (bytes_ <= kBudgetBytes + spared_bytes && pictures_.size() <= 4096)) break;
    if (spared[i]) continue;
    auto it = pictures_.find(*order[i].second);
    let_go(it->second);
    pictures_.erase(it);
  }
}

}  // namespace lv
