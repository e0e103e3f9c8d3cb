#pragma once
// The two faces every text is drawn with: WenQuanYi Micro Hei for Chinese and Latin, and DejaVu
// Sans for what it lacks (the dingbat stars among them). Fonts are found on the machine at run
// time and opened once per pixel size, weight and outline width.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace lv {

enum class Face { Main = 0, Fallback = 1 };

class FontSet {
 public:
  FontSet() = default;
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Finds and opens the faces. False when neither can be used; `err` names what is missing even
  // when one face is enough to go on with.
  bool open(std::string& err);
  bool usable() const { return main_ || fallback_; }
  // Takes the font file at `path` as the main face from now on (a fuller copy of it, say).
  // False with `err`, and the faces as they were, when it cannot be opened.
  bool use_main(const std::string& path, std::string& err);

  // The face that has a glyph for `cp`: the main face when it has one, else the fallback when it
  // has one, else the main face (which then draws its missing-glyph box).
  Face face_for(uint32_t cp);
  // A font of `face` at `px` pixels; null when the face is not available.
  TTF_Font* font(Face face, int px, bool bold = false, int outline = 0);
  int advance(Face face, int px, bool bold, uint32_t cp);
  bool has_glyph(Face face, uint32_t cp) const;

  const std::string& main_path() const { return main_path_; }
  // Differs whenever the faces in use do (their files, sizes and times): kept text pictures are
  // keyed on it.
  const std::string& identity() const { return identity_; }
  const std::string& fallback_path() const { return fallback_path_; }

 private:
  void make_identity();

  std::string main_path_, fallback_path_, identity_;
  TTF_Font* main_ = nullptr;      // probes at a fixed size, for glyph coverage
  TTF_Font* fallback_ = nullptr;
  bool ttf_started_ = false;
  std::unordered_map<uint32_t, Face> face_of_;
  std::map<std::tuple<int, int, bool, int>, TTF_Font*> fonts_;
  std::map<std::tuple<int, int, bool, uint32_t>, int> advances_;
};

}  // namespace lv
