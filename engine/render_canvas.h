#pragma once
// Draws the scene onto one renderer: the 1080 x 1920 canvas scaled to fit its output and
// centred with black bars. Controls are drawn in document order, parents before children;
// hidden controls (effective opacity 0) and templates are skipped with their subtrees.
//
// A frame is drawn incrementally. The canvas keeps the last frame (the renderer's surface, or a
// texture of its own) and the list of what it drew; the next frame repaints only the regions
// where a drawn thing appeared, went, moved or changed, each clipped to its region and started
// at the topmost opaque thing that covers the whole region. Anything hidden under an opaque
// thing is neither drawn nor rasterised, and a picture is read only when a region needs it.
//
// A start begins from the first frame the last start drew (kept in the picture cache with its
// list), so the first frame repaints only what differs from it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_rect.h>

#include "engine/control.h"
#include "engine/render_blend.h"
#include "engine/render_pictures.h"
#include "engine/render_rounded.h"
#include "engine/text_cache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace lv {

class Canvas {
 public:
  Canvas(SDL_Renderer* renderer, FontSet& fonts, PictureSource& pictures);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The output's size in pixels; sets the scale and the bars.
  void set_output(int w, int h);
  float scale() const { return scale_; }
  // Output pixel to canvas point (origin top-left, y down, canvas units).
  void to_canvas(float px, float py, float& x, float& y) const;

  // Keeps the frame in a texture of the canvas's own and copies it to the renderer's output on
  // every draw (a window's back buffer does not keep the last frame).
  void keep_frame_in_texture() { own_target_ = true; }
  // The canvas draws straight into `s` (a software renderer's surface), so a kept first frame
  // can be read into it.
  void frame_in_surface(SDL_Surface* s) { frame_surface_ = s; }
  // Draws a frame (without presenting it). `focused` input fields show a caret. False when
  // nothing changed: the output was left alone and there is nothing to present.
  bool draw(Control& root, const Control* focused = nullptr);
  // The next draw copies the kept frame to the output even if nothing changed (the window was
  // uncovered, or its back buffer was presented from elsewhere).
  void show_again() { show_again_ = true; }
  // The faces changed: every text is drawn again.
  void fonts_changed();
  // The next draw repaints the whole output (its kept frame was lost).
  void redraw_all() { full_ = true; }
  // Screens not shown yet (their root controls, hidden or not): after the first frame, each
  // frame that repaints little makes a slice of what they draw ready (their kept pictures, a large
  // one a part at a time, and their kept texts), so that opening one does not wait for it.
  void prepare(std::vector<Control*> screens);
  // The regions the last draw repainted, in output pixels.
  const std::vector<SDL_Rect>& redrawn() const { return redrawn_; }
  // Whether the first frame began from the one the last start kept.
  bool began_from_kept_frame() const { return began_from_kept_; }
  // Where the store writes later (a browser's host), the first frame to keep is read back from
  // the canvas's texture here, in a step that showed nothing, not in the frame that drew it: a
  // browser's read back waits for its GPU to finish drawing. The texture then holds the last
  // frame drawn, which is kept. False when none waited.
  bool keep_frame_now();

  int text_renders() const { return texts_.renders(); }
  // What the canvas holds in pixels: pictures, texts, rounded boxes (bytes), and the fonts open.
  struct Held {
    size_t pictures = 0, texts = 0, rounded = 0, fonts = 0;
  };
  Held held() const { return {pictures_.bytes(), texts_.bytes(), rounded_.bytes(), fonts_.opened()}; }
  int pictures_loaded() const { return pictures_.loaded(); }

  // One thing drawn: a control's picture, fill or text.
  struct Item {
    enum class Type : uint8_t { Fill, Rounded, Picture, Placeholder, Text };
    const Control* control = nullptr;
    uint64_t id = 0;  // the control's place in the tree: the same from frame to frame and run to run
    Type type = Type::Fill;
    bool opaque = false;  // covers its rect (pictures: known once rasterised)
    SDL_Rect core[2]{};   // else the parts of its rect it covers, if any (a rounded box's bands)
    bool culled = false;  // under an opaque item: not drawn
    bool sized = true;    // picture drawn at its texture's size
    uint8_t flip = 0;
    SDL_Rect rect{};      // what it covers, output pixels
    bool clips = false;   // inside a scroll view: drawn only within `clip`
    SDL_Rect clip{};      // that scroll view's box (and any around it), output pixels
    SDL_Rect src{};       // picture or text: the part of the texture
    SDL_Color color{};    // fill colour, or tint with opacity
    float radius = 0;
    float fill = 1;       // picture: the part shown, from the left
    PictureCache::Picture* picture = nullptr;
    TextCache::Entry* text = nullptr;
    uint64_t look = 0;           // differs whenever the item's pixels would
    uint64_t shape = 0;          // the same, wherever it is: a scrolled item keeps it
  };

 private:
  void collect(Control& c, float x, float y, Vec3 ws, float alpha, uint64_t id);
  void add_picture(const Control& c, const std::string& name, const SDL_Rect& rect, SDL_Color tint, float fill,
                   uint8_t flip);
  void add_text(Control& c, const SDL_Rect& box, Vec3 ws, float alpha, uint64_t id);
  void cull();
  void prepare_slice();
  void walk_ahead(Control& screen);  // what `screen` would draw, for preparing
  void find_changes();
  // A scroll view's content moved by dy as one: its pixels are moved, and only what they cannot
  // give is repainted.
  struct Move {
    SDL_Rect to{};  // where the moved pixels land
    int dy = 0;
  };
  bool plan_move(const std::vector<int32_t>& was_of, const std::vector<uint8_t>& in_order);
  void move_pixels(const Move& m);
  void list_shown();
  void repaint(const SDL_Rect& region, int depth);
  void paint(const Item& item, bool solid = false);
  bool fill_in_surface(const Item& item);  // engine/render_fill.cpp
  bool copy_in_surface(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst, Tint tint, bool opaque);  // the same
  bool in_clip(SDL_Rect& part) const;
  bool ensure_target();
  uint8_t* surface_pixels() const;  // the frame's pixels when drawn straight into a surface
  uint64_t frame_identity() const;
  bool begin_from_kept_frame();
  void keep_first_frame();
  std::string kept_list(const std::vector<Item>& items) const;  // what find_changes compares
  SDL_Rect seen(const Item& it) const;  // its rect within its clip

  bool clipping_ = false;  // while collecting: inside a scroll view
  SDL_Rect clip_{};

  SDL_Renderer* r_;
  FontSet& fonts_;
  PictureCache pictures_;
  RoundedPictures rounded_;
  const PictureStore& store_;
  TextCache texts_;
  int out_w_ = 1080, out_h_ = 1920;
  float scale_ = 1, off_x_ = 0, off_y_ = 0;
  const Control* focused_ = nullptr;

  bool own_target_ = false;
  SDL_Texture* target_ = nullptr;
  int target_w_ = 0, target_h_ = 0;
  bool full_ = true;
  bool show_again_ = true;
  SDL_Surface* frame_surface_ = nullptr;
  uint64_t drawn_ = 0;  // frames drawn
  bool began_from_kept_ = false;
  bool frame_to_keep_ = false;  // keep_frame_now() reads it back
  std::vector<Item> items_, last_;
  std::unordered_map<uint64_t, size_t> last_index_;
  std::vector<SDL_Rect> dirty_, redrawn_;
  // Made ready ahead (prepare()): the screens in turn, each walked once a round.
  std::vector<Control*> screens_;
  size_t next_screen_ = 0, quiet_screens_ = 0;
  uint64_t rest_until_ = 0;
  bool ahead_ = false;  // collecting for preparing: pictures and texts are listed, not drawn
  struct AheadPicture {
    std::string name;
    int w, h;
  };
  struct AheadText {
    TextStyle style;
    std::string key;
  };
  std::vector<AheadPicture> ahead_pictures_;
  std::vector<AheadText> ahead_texts_;
  struct AheadBox {
    SDL_Rect rect;
    float radius;
    SDL_Color color;
  };
  std::vector<AheadBox> ahead_boxes_;
  size_t ahead_at_ = 0;
  bool ahead_work_ = false;
  std::vector<Move> moves_;  // this frame's, done before any repaint
  // An item not culled as the repaints see it: where it shows, and its opaque parts there.
  struct Shown {
    SDL_Rect vis{};
    SDL_Rect solid[3]{};  // the whole, if opaque, and its bands
    uint32_t index = 0;   // in items_
  };
  std::vector<Shown> shown_;
  struct Edges {
    int x0, y0, x1, y1;
  };
  std::vector<Edges> edges_;  // of each shown's rectangle, packed for the scan of each region
  std::vector<std::vector<uint32_t>> near_;  // by depth of split: the shown that meet the region
  std::vector<size_t> near_count_;             // how many of each
  std::vector<uint32_t> across_;               // the shown across the rows of the last region
  size_t across_n_ = 0;
  int across_y0_ = -1, across_y1_ = -1;
  std::vector<SDL_Rect> moved_strips_;  // what of the moved pixels is repainted
  SDL_Texture* scratch_ = nullptr;  // moving the pixels of a texture kept frame
  int scratch_w_ = 0, scratch_h_ = 0;
};

}  // namespace lv
