#include "engine/text_fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace lv {

namespace {

// Where Debian and other systems keep the two faces; in a browser, where the page puts them.
const char* const kMainCandidates[] = {
#ifdef __EMSCRIPTEN__
    "/fonts/wqy-microhei.ttc",
#endif
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
    "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
    "/usr/local/share/fonts/wqy-microhei.ttc",
};
const char* const kFallbackCandidates[] = {
#ifdef __EMSCRIPTEN__
    "/fonts/DejaVuSans.ttf",
#endif
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};

template <size_t N>
std::string first_existing(const char* const (&candidates)[N]) {
  std::error_code ec;
  for (const char* c : candidates)
    if (std::filesystem::is_regular_file(c, ec)) return c;
  return {};
}

constexpr int kProbePx = 32;
constexpr int kMaxPx = 512;
#ifdef __EMSCRIPTEN__
constexpr bool kSpareMaker = false;
#else
constexpr bool kSpareMaker = true;
#endif
// The font library may open and close faces on one thread at a time (drawing with different
// faces at once is safe): every opening, closing, start and stop holds this.
std::mutex& library_lock() {
  static std::mutex m;
  return m;
}

}  // namespace

FontSet::Opened FontSet::open_face(const std::string& path) {
  Opened o;
  if (path.empty()) return o;
  std::lock_guard<std::mutex> hold(library_lock());
  o.font = TTF_OpenFontIndex(path.c_str(), kProbePx, 0);
  if (o.font) {
    TTF_SetFontHinting(o.font, TTF_HINTING_LIGHT);
    o.px = kProbePx;
  }
  return o;
}

void FontSet::close(std::vector<Opened>& openings) {
  std::lock_guard<std::mutex> hold(library_lock());
  for (Opened& o : openings) TTF_CloseFont(o.font);
  openings.clear();
}

// Hinting a letter of each kind the faces draw makes the hinter analyse the face now. Each
// spare is taken as soon as it is made: the first within a few milliseconds of the start.
// Without threads (in a browser) the spares are opened when first needed instead, each hinted
// by the first text drawn with it, and the first opening draws too.
void FontSet::start_spares(bool main, bool fallback) {
  if (!kSpareMaker) return;
  const std::string paths[2] = {main ? main_path_ : std::string(), fallback ? fallback_path_ : std::string()};
  for (int f = 0; f < 2; ++f) {
    spares_made_[f].store(0);
    spares_taken_[f] = 0;
  }
  auto make = [this, paths] {
    for (int f = 0; f < 2; ++f)
      for (size_t i = 0; i < kSpares[f] && !paths[f].empty(); ++i) {
        Opened o = open_face(paths[f]);
        if (!o.font) break;
        for (uint32_t cp : {U'中', U'A', U'1'}) {
          int minx, maxx, miny, maxy, adv;
          TTF_GlyphMetrics32(o.font, cp, &minx, &maxx, &miny, &maxy, &adv);
        }
        spares_[f][i] = o;
        spares_made_[f].store(i + 1, std::memory_order_release);
      }
  };
  spare_maker_ = std::thread(make);
}

void FontSet::take_spares(bool wait) {
  if (wait && spare_maker_.joinable()) spare_maker_.join();
  for (int f = 0; f < 2; ++f) {
    const size_t made = spares_made_[f].load(std::memory_order_acquire);
    auto& to = openings(static_cast<Face>(f));
    for (; spares_taken_[f] < made; ++spares_taken_[f]) to.push_back(spares_[f][spares_taken_[f]]);
  }
}

FontSet::~FontSet() {
  take_spares(true);
  close(main_);
  close(fallback_);
  std::lock_guard<std::mutex> hold(library_lock());
  if (ttf_started_) TTF_Quit();
}

bool FontSet::open(std::string& err) {
  take_spares(true);
  if (!ttf_started_) {
    std::lock_guard<std::mutex> hold(library_lock());
    if (TTF_Init() != 0) {
      err = std::string("cannot start the font renderer: ") + TTF_GetError();
      return false;
    }
    ttf_started_ = true;
  }
  err.clear();
  main_path_ = first_existing(kMainCandidates);
  fallback_path_ = first_existing(kFallbackCandidates);
  make_identity();
  face_of_.clear();
  advances_.clear();
  close(main_);
  close(fallback_);
  if (Opened o = open_face(main_path_); o.font) main_.push_back(o);
  else err += "the font WenQuanYi Micro Hei (wqy-microhei.ttc) is missing or unreadable; install fonts-wqy-microhei";
  if (Opened o = open_face(fallback_path_); o.font) {
    fallback_.push_back(o);
  } else {
    if (!err.empty()) err += "; ";
    err += "the font DejaVu Sans (DejaVuSans.ttf) is missing or unreadable; install fonts-dejavu-core";
  }
  start_spares(!main_.empty(), !fallback_.empty());
  return usable();
}

void FontSet::make_identity() {
  identity_.clear();
  for (const std::string* f : {&main_path_, &fallback_path_}) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(*f, ec);
    const auto when = static_cast<long long>(std::filesystem::last_write_time(*f, ec).time_since_epoch().count());
    identity_ += *f + ":" + std::to_string(size) + ":" + std::to_string(when) + ";";
  }
}

bool FontSet::use_main(const std::string& path, std::string& err) {
  if (!ttf_started_) {
    err = "the font renderer is not started";
    return false;
  }
  take_spares(true);
  const Opened fresh = open_face(path);
  if (!fresh.font) {
    err = TTF_GetError();
    return false;
  }
  close(main_);
  main_.push_back(fresh);
  main_path_ = path;
  face_of_.clear();
  advances_.clear();
  make_identity();
  start_spares(true, false);
  return true;
}

Face FontSet::face_for(uint32_t cp) {
  if (auto it = face_of_.find(cp); it != face_of_.end()) return it->second;
  Face f = Face::Main;
  if (main_.empty()) f = Face::Fallback;
  else if (!TTF_GlyphIsProvided32(main_[0].font, cp) && !fallback_.empty() && TTF_GlyphIsProvided32(fallback_[0].font, cp))
    f = Face::Fallback;
  face_of_[cp] = f;
  return f;
}

TTF_Font* FontSet::font(Face face, int px, bool bold, int outline) {
  if (face == Face::Main && main_.empty()) face = Face::Fallback;
  if (face == Face::Fallback && fallback_.empty()) face = Face::Main;
  std::vector<Opened>& all = openings(face);
  if (all.empty()) return nullptr;
  take_spares(false);
  px = std::clamp(px, 1, kMaxPx);
  outline = std::max(0, outline);
  // The opening set so already, else the one least recently used; each setting drops the
  // glyphs it drew, so only what differs is set. Once there are spares, hinted already, texts
  // are drawn with them (the first may not have hinted a letter yet) and the first answers
  // which glyphs the face has.
  const size_t from = kSpareMaker && all.size() > 1 ? 1 : 0;
  Opened* o = nullptr;
  for (size_t i = from; i < all.size() && !o; ++i)
    if (all[i].px == px && all[i].bold == bold && all[i].outline == outline) o = &all[i];
  if (!o && !kSpareMaker && all.size() < 1 + kSpares[static_cast<int>(face)])
    if (Opened fresh = open_face(face == Face::Main ? main_path_ : fallback_path_); fresh.font) all.push_back(fresh);
  if (!o) {
    o = &all[from];
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].used < o->used) o = &all[i];
  }
  o->used = ++clock_;
  if (o->px != px) {
    if (TTF_SetFontSize(o->font, px) != 0) {
      o->px = 0;
      return nullptr;
    }
    o->px = px;
  }
  if (o->bold != bold) {
    TTF_SetFontStyle(o->font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    o->bold = bold;
  }
  if (o->outline != outline) {
    TTF_SetFontOutline(o->font, outline);
    o->outline = outline;
  }
  return o->font;
}

bool FontSet::has_glyph(Face face, uint32_t cp) const {
  const std::vector<Opened>& all = face == Face::Main ? main_ : fallback_;
  return !all.empty() && TTF_GlyphIsProvided32(all[0].font, cp);
}

int FontSet::advance(Face face, int px, bool bold, uint32_t cp) {
  const auto key = std::make_tuple(static_cast<int>(face), px, bold, cp);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  int adv = 0;
  if (TTF_Font* f = font(face, px, bold)) {
    int minx, maxx, miny, maxy;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = px / 2;
  }
  advances_[key] = adv;
  return adv;
}

}  // namespace lv
