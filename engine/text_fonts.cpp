#include "engine/text_fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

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

}  // namespace

FontSet::~FontSet() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (main_) TTF_CloseFont(main_);
  if (fallback_) TTF_CloseFont(fallback_);
  if (ttf_started_) TTF_Quit();
}

bool FontSet::open(std::string& err) {
  if (!ttf_started_) {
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
  if (!main_path_.empty()) main_ = TTF_OpenFontIndex(main_path_.c_str(), kProbePx, 0);
  if (!fallback_path_.empty()) fallback_ = TTF_OpenFont(fallback_path_.c_str(), kProbePx);
  if (!main_)
    err += "the font WenQuanYi Micro Hei (wqy-microhei.ttc) is missing or unreadable; install fonts-wqy-microhei";
  if (!fallback_) {
    if (!err.empty()) err += "; ";
    err += "the font DejaVu Sans (DejaVuSans.ttf) is missing or unreadable; install fonts-dejavu-core";
  }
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
  TTF_Font* probe = ttf_started_ ? TTF_OpenFontIndex(path.c_str(), kProbePx, 0) : nullptr;
  if (!probe) {
    err = ttf_started_ ? TTF_GetError() : "the font renderer is not started";
    return false;
  }
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (std::get<0>(it->first) == static_cast<int>(Face::Main)) {
      if (it->second) TTF_CloseFont(it->second);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
  if (main_) TTF_CloseFont(main_);
  main_ = probe;
  main_path_ = path;
  face_of_.clear();
  advances_.clear();
  make_identity();
  return true;
}

Face FontSet::face_for(uint32_t cp) {
  if (auto it = face_of_.find(cp); it != face_of_.end()) return it->second;
  Face f = Face::Main;
  if (!main_) f = Face::Fallback;
  else if (!TTF_GlyphIsProvided32(main_, cp) && fallback_ && TTF_GlyphIsProvided32(fallback_, cp)) f = Face::Fallback;
  face_of_[cp] = f;
  return f;
}

TTF_Font* FontSet::font(Face face, int px, bool bold, int outline) {
  if (face == Face::Main && !main_) face = Face::Fallback;
  if (face == Face::Fallback && !fallback_) face = Face::Main;
  const std::string& path = face == Face::Main ? main_path_ : fallback_path_;
  if ((face == Face::Main ? main_ : fallback_) == nullptr) return nullptr;
  px = std::clamp(px, 1, kMaxPx);
  const auto key = std::make_tuple(static_cast<int>(face), px, bold, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(path.c_str(), px, 0);
  if (f) {
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  fonts_[key] = f;
  return f;
}

bool FontSet::has_glyph(Face face, uint32_t cp) const {
  TTF_Font* f = face == Face::Main ? main_ : fallback_;
  return f && TTF_GlyphIsProvided32(f, cp);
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
