#pragma once
// Rasterised pictures (and drawn texts) kept between runs in the per-user cache folder, compressed:
// one file per picture and size, named by a hash of the picture file's bytes, the size, the
// drawing code's version and the drawing libraries, so a second start (and a rebuild that draws
// the same) decodes what the first one rasterised, and neither a changed picture nor another
// drawing code's pictures are mistaken for what this one would draw. The folder stays within a
// budget: past it, what was read longest ago makes way.
// A damaged, truncated or foreign file is removed and the picture rasterised again.
//
// The first frame a start drew is kept too, with the list of what it was drawn from, so the
// next start begins from it and repaints only what differs.
//
// Each drawing code keeps its files in a folder of its own under `dir`; the first time one keeps
// anything, what others kept there is removed, so the cache does not grow with every update.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace lv {

// What of a picture is fully opaque, in its own pixels: all of it, or two bands across and down
// its middle (a rounded box's or panel's, whose corners are not); what lies under a band shows
// nowhere through it.
struct Opacity {
  struct Band {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Band&) const = default;
  };
  bool all = false;
  Band wide, tall;
  bool operator==(const Opacity&) const = default;
};
// The opacity of ARGB8888 pixels, rows `pitch` bytes apart.
Opacity opacity_of(const uint8_t* pixels, int w, int h, int pitch);

class PictureStore {
 public:
  explicit PictureStore(std::string dir);  // "": keeps nothing
  const std::string& dir() const { return dir_; }  // this build's folder

  // Reads the kept pixels for `key` (ARGB8888 rows) into what `into(w, h, pitch)` gives (null:
  // nothing wanted). False when none are kept or they are damaged (the file is then removed);
  // `done(ok)` is called once a buffer was given, so its owner can let go of it.
  using Into = std::function<uint8_t*(int w, int h, int& pitch)>;
  bool find(uint64_t key, const Into& into, const std::function<void(bool ok)>& done, Opacity& opacity) const;
  // The kept pixels for `key` read straight into a new streaming texture of `r`, or null.
  SDL_Texture* find_texture(SDL_Renderer* r, uint64_t key, Opacity& opacity) const;
  // Keeps `s` under `key`; failures only cost the next start its time.
  void keep(uint64_t key, SDL_Surface* s, const Opacity& opacity) const;
  // The size and opacity of what is kept for `key`, from its header alone (the pixels are
  // checked when they are read); false when nothing usable is kept.
  bool peek(uint64_t key, int& w, int& h, Opacity& opacity) const;

  // The sum kept with each picture's pixels, of bytes given in parts of any length.
  struct Sum {
    uint64_t lane[4] = {1, 2, 3, 4};
    uint64_t n = 0;
    uint8_t part[32]{};
    size_t held = 0;
    void add(const uint8_t* p, size_t len);
    uint64_t value() const;
  };

  // The kept pixels of a picture read in steps into a streaming texture, so a large picture is
  // made ready over several frames and none of them waits for all of it.
  class Reading {
   public:
    Reading() = default;
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    // Reads about `bytes` more of the pixels; true once all are read and checked, false while
    // more are to come or, for good, once failed() (the file is then removed).
    bool step(size_t bytes);
    bool failed() const { return failed_; }
    int w() const { return w_; }
    int h() const { return h_; }
    const Opacity& opacity() const { return opacity_; }
    // The filled texture, once step() gave true; from then on the caller owns it.
    SDL_Texture* take();

   private:
    friend class PictureStore;
    bool fail();
    SDL_Texture* tex_ = nullptr;
    std::string path_, packed_;
    int fd_ = -1;          // raw pixels are read from the file as they are wanted
    void* unpacker_ = nullptr;
    size_t in_at_ = 0;     // of packed_
    int w_ = 0, h_ = 0, row_ = 0;
    uint64_t want_ = 0;    // the pixels' sum
    Sum sum_;
    Opacity opacity_;
    bool failed_ = false, done_ = false;
    std::vector<uint8_t> rows_;  // when the texture's rows are not back to back
  };
  // A reading of the kept pixels for `key` into a new streaming texture of `r`, or null when
  // none are kept (or cannot be read so).
  std::unique_ptr<Reading> read_in_steps(SDL_Renderer* r, uint64_t key) const;

  // Packs the kept picture at `path` again, at zstd's `level`: the build packs what it ships with
  // the site as tightly as it can (unpacking is as fast at any level). False, leaving the file as
  // it was, when it is no kept picture or cannot be written.
  static bool repack(const std::string& path, int level);

  // A frame of w x h ARGB8888 pixels kept under `identity` (what drew it), read into `pixels`
  // (rows `pitch` bytes apart) with the canvas's `list` of what it showed. False when none is
  // kept, or it is damaged or another's; `pixels` may then hold anything.
  bool find_frame(int w, int h, uint64_t identity, uint8_t* pixels, int pitch, std::string& list) const;
  void keep_frame(int w, int h, uint64_t identity, const uint8_t* pixels, int pitch, const std::string& list) const;

  // Writing later (a browser's host, whose packing runs on the thread that draws): while on,
  // keep() holds on to the picture and keep_frame() copies the frame, and write_pending() packs
  // and writes the oldest one waiting, so the frames that draw them do not wait on keeping them.
  // False when none waited.
  void write_later(bool on) { later_ = on; }
  bool writes_later() const { return later_; }
  bool write_pending() const;
  ~PictureStore();
  PictureStore(const PictureStore&) = delete;
  PictureStore& operator=(const PictureStore&) = delete;

 private:
  struct Pending {
    uint64_t key;                   // a picture's key, or a frame's identity
    SDL_Surface* picture;           // held; null for a frame
    Opacity opacity;
    int w, h, pitch;                // a frame's
    std::string pixels, list;       // a frame's
  };
  void write(uint64_t key, SDL_Surface* s, const Opacity& opacity) const;
  void write_frame(int w, int h, uint64_t identity, const uint8_t* pixels, int pitch, const std::string& list) const;
  std::string file(uint64_t key) const;
  void make_dir() const;
  void kept(uint64_t bytes) const;  // a picture of `bytes` was kept: the folder stays in its budget
  std::string root_, dir_;
  mutable bool made_ = false;
  mutable uint64_t held_ = UINT64_MAX;  // bytes the folder holds, once counted
  bool later_ = false;
  mutable std::deque<Pending> pending_;
};

// The key of a picture file's bytes drawn at w x h.
uint64_t picture_key(const std::string& bytes, int w, int h);
// The drawing code's version and the libraries that draw for it: what one kept, another does not take.
uint64_t build_identity();

// The per-user cache folder: $XDG_CACHE_HOME/lumivar, else ~/.cache/lumivar, else "".
std::string default_cache_dir();

}  // namespace lv
