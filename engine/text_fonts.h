#pragma once
// The two faces every text is drawn with: WenQuanYi Micro Hei for Chinese and Latin, and DejaVu
// Sans for what it lacks (the dingbat stars among them). Fonts are found on the machine at run
// time. Each face is opened a few times, not once per pixel size, weight and outline width: the
// hinter analyses a face the first time it hints a letter of it (some 5 ms for the Chinese face),
// and a face opened per size paid that at every new size. Each opening is set to the size a text
// asks for and keeps the glyphs it drew at it, so the texts of the few sizes in use at once (a
// battle log and its floating numbers) do not drop each other's glyphs. The openings beyond the
// first are made and hinted once on a thread of their own while the game starts (in a browser,
// without threads, each is opened when first needed).

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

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
  bool usable() const { return !main_.empty() || !fallback_.empty(); }
  // Takes the font file at `path` as the main face from now on (a fuller copy of it, say).
  // False with `err`, and the faces as they were, when it cannot be opened.
  bool use_main(const std::string& path, std::string& err);

  // The face that has a glyph for `cp`: the main face when it has one, else the fallback when it
  // has one, else the main face (which then draws its missing-glyph box).
  Face face_for(uint32_t cp);
  // A font of `face` set to `px` pixels, weight and outline; null when the face is not
  // available. The next call may set the same font otherwise: read what is needed of it before
  // asking again.
  TTF_Font* font(Face face, int px, bool bold = false, int outline = 0);
  int advance(Face face, int px, bool bold, uint32_t cp);
  bool has_glyph(Face face, uint32_t cp) const;
  size_t opened() const { return main_.size() + fallback_.size(); }  // the faces' openings

  const std::string& main_path() const { return main_path_; }
  // Differs whenever the faces in use do (their files, sizes and times): kept text pictures are
  // keyed on it.
  const std::string& identity() const { return identity_; }
  const std::string& fallback_path() const { return fallback_path_; }

 private:
  // One opening of a face, and what it is set to now.
  struct Opened {
    TTF_Font* font = nullptr;
    int px = 0, outline = 0;  // px 0: not known (a setting failed)
    bool bold = false;
    uint64_t used = 0;
  };
  static Opened open_face(const std::string& path);
  static void close(std::vector<Opened>& openings);
  std::vector<Opened>& openings(Face face) { return face == Face::Main ? main_ : fallback_; }
  void make_identity();
  void start_spares(bool main, bool fallback);
  void take_spares(bool wait);

  std::string main_path_, fallback_path_, identity_;
  std::vector<Opened> main_, fallback_;  // the first of each also answers which glyphs it has
  bool ttf_started_ = false;
  uint64_t clock_ = 0;
  // The openings beyond the first, made on `spare_maker_`: each is taken once counted made.
  // Of each face: more than the sizes a screen draws new texts at in one stretch (a battle: its
  // log, numbers, names, banner and round), each outlined text counting twice.
  static constexpr size_t kSpares[2] = {8, 2};
  std::thread spare_maker_;
  Opened spares_[2][kSpares[0]];
  std::atomic<size_t> spares_made_[2] = {0, 0};
  size_t spares_taken_[2] = {0, 0};
  std::unordered_map<uint32_t, Face> face_of_;
  std::map<std::tuple<int, int, bool, uint32_t>, int> advances_;
};

}  // namespace lv
