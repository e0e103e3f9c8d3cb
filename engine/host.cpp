#include "engine/host.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <unordered_set>

#include "engine/assets.h"
#include "engine/big_blocks.h"
#include "engine/image_codec.h"
#include "engine/log.h"
#include "engine/pixel_block.h"
#include "engine/render_canvas.h"
#include "engine/script_runner.h"
#include "engine/scroll_view.h"
#include "engine/text_fonts.h"
#include "engine/web_page.h"
#include "engine/window_place.h"

namespace lv {

namespace {

constexpr double kTick = 1.0 / kTicksPerSecond;
constexpr int kMaxCatchUp = 10;  // ticks run in one frame after a stall; the rest are skipped

std::atomic<bool> interrupted{false};
extern "C" void on_signal(int) { interrupted = true; }

double wall() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct Host::Impl {
  FontSet fonts;  // first member: outlives every canvas that draws with it
  bool fonts_tried = false;
  std::unique_ptr<PictureSource> pictures;

  bool video = false;  // our hold on SDL's video subsystem
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  std::unique_ptr<Canvas> canvas;
  std::vector<Control*> ahead;  // the screens each canvas prepares (Canvas::prepare)

  // The off-screen 1080 x 1920 canvas that pictures of the screen are taken from.
  PixelBlock shot_pixels;  // outlives the surface over it
  SDL_Surface* shot_surface = nullptr;
  SDL_Renderer* shot_renderer = nullptr;
  std::unique_ptr<Canvas> shot_canvas;

  double last_step = 0;  // wall time of the last step(), and the tick time it still owes
  double owed = 0;
  bool shown = false;  // a frame has reached the screen

  std::mutex pending_mu;  // delayed routines may be asked for from another thread
  uint64_t skipped = 0;   // ticks dropped after a stall; host time still counts them
  double next_tick_at = 0;

  Control* focus = nullptr;
  uint64_t focus_epoch = 0;
  // The press in progress (a finger or the mouse button held down).
  struct Press {
    bool down = false;
    float x0 = 0, y0 = 0, y = 0;  // where it began, where it is
    Control* button = nullptr;    // clicked on release, unless the press turned into a drag
    Control* view = nullptr;      // the scroll view it began on
    float start = 0;              // that view's content y when it began
    bool dragging = false;
    float tick_y = 0;             // the press's y at the last tick
    float speed = 0;              // content units a second over the last ticks
    uint64_t epoch = 0;           // controls removed since then may be gone: the press is dropped
  } press;
  // Scroll views gliding on after a drag, with their speed in content units a second.
  struct Glide {
    Control* view;
    float speed;
  };
  std::vector<Glide> glides;
  uint64_t glide_epoch = 0;
  bool awake = false;
  bool fullscreen = false;
  SDL_Rect placed{0, 0, 0, 0};  // the window's last place and size while not full screen

  ~Impl() {
    canvas.reset();
    shot_canvas.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (shot_renderer) SDL_DestroyRenderer(shot_renderer);
    if (shot_surface) SDL_FreeSurface(shot_surface);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Lets go of what SDL holds for the whole process (its D-Bus connection among it) once
    // nothing else in it uses SDL.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  void need_fonts() {
    if (fonts_tried) return;
    fonts_tried = true;
    std::string err;
    if (!fonts.open(err)) log::error("texts cannot be drawn: " + err);
    else if (!err.empty()) log::error(err);
  }

  bool need_video(bool headless, std::string& err) {
    if (video) return true;
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches are handled as touches, not twice
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      err = std::string("cannot start SDL video: ") + SDL_GetError();
      return false;
    }
    video = true;
    return true;
  }

  const FileStore* files = nullptr;

  // Each display's usable area (less its panels), the first display first.
  static std::vector<Rect> displays() {
    std::vector<Rect> out;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
      SDL_Rect b;
      if (SDL_GetDisplayUsableBounds(d, &b) == 0 || SDL_GetDisplayBounds(d, &b) == 0) out.push_back({b.x, b.y, b.w, b.h});
    }
    return out;
  }

  void remember_place() {
    if (!window || fullscreen) return;
    SDL_GetWindowPosition(window, &placed.x, &placed.y);
    SDL_GetWindowSize(window, &placed.w, &placed.h);
  }

  void toggle_fullscreen() {
    if (!window) return;
    remember_place();
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }

  void save_place() const {
    if (!window || !files || placed.w <= 0) return;
    window_place_save(*files, {.valid = true, .x = placed.x, .y = placed.y, .w = placed.w, .h = placed.h,
                               .fullscreen = fullscreen});
  }

  bool open_window(const HostOptions& opt, std::string& err) {
    if (window) return true;
    if (!need_video(false, err)) return false;
    const WindowPlace p = window_place_load(files);
    const Rect r = place_window(p, displays(), opt.window_w, opt.window_h);
    const int x = r.x, y = r.y, w = r.w, h = r.h;
    window = SDL_CreateWindow("Lumivar", x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      err = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window, 270, 480);
    remember_place();
    if (p.valid && p.fullscreen) toggle_fullscreen();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
      log::warn(std::string("no hardware renderer (") + SDL_GetError() + "); drawing in software");
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
      err = std::string("cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    SDL_RendererInfo info;
    vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    if (awake) SDL_DisableScreenSaver();
    need_fonts();
    canvas = std::make_unique<Canvas>(renderer, fonts, *pictures);
    canvas->keep_frame_in_texture();
    canvas->prepare(ahead);
    canvas->show_again();  // the new window shows nothing yet, not even the kept first frame
    return true;
  }

  bool open_shot_canvas(std::string& err) {
    if (shot_canvas) return true;
    shot_pixels = PixelBlock(static_cast<size_t>(kCanvasW) * kCanvasH * 4);
    if (shot_pixels.data())
      shot_surface = SDL_CreateRGBSurfaceWithFormatFrom(shot_pixels.data(), kCanvasW, kCanvasH, 32, kCanvasW * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (shot_surface) shot_renderer = SDL_CreateSoftwareRenderer(shot_surface);
    if (!shot_renderer) {
      err = std::string("cannot create the off-screen canvas: ") + SDL_GetError();
      return false;
    }
    need_fonts();
    shot_canvas = std::make_unique<Canvas>(shot_renderer, fonts, *pictures);
    shot_canvas->set_output(kCanvasW, kCanvasH);
    shot_canvas->frame_in_surface(shot_surface);
    shot_canvas->prepare(ahead);
    return true;
  }

  // Window pixels to canvas units (origin top-left).
  void window_to_canvas(float wx, float wy, float& x, float& y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    canvas->to_canvas(wx * ow / std::max(1, ww), wy * oh / std::max(1, wh), x, y);
  }
};

Host::Host(HostOptions opt) : impl_(std::make_unique<Impl>()), opt_(std::move(opt)) {
  main_thread_ = std::this_thread::get_id();
#if defined(__GLIBC__)
  // Pictures and texts are large blocks made and let go as screens open and close: they are kept
  // out of the heap (the C library would otherwise raise this bar after the first one let go), so
  // what they free goes back to the system instead of staying with the process.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  big_blocks_for_sdl();
  files_ = std::make_unique<FileStore>(opt_.data_dir.empty() ? default_data_dir() : opt_.data_dir);
  files_->start_writer();  // no frame waits on the disk (a browser's build writes inline)
  log::open_file(files_->path("lumivar.log"));
  // What a kill cut short is finished (or dropped) before anything is read.
  if (std::string err; !files_->recover(&err)) log::error(err);
  uint64_t seed = opt_.seed;
  if (!opt_.seeded) seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  rng_.reseed(seed);
  assets_ = find_assets(opt_.assets_dir);
  const std::string cache = opt_.cache_dir.empty() ? default_cache_dir() : opt_.cache_dir == "-" ? "" : opt_.cache_dir;
  impl_->pictures = std::make_unique<PictureSource>(assets_.empty() ? std::string() : assets_ + "/pictures",
                                                    cache.empty() ? "" : cache + "/pictures");
  impl_->pictures->store().write_later(opt_.keep_later);
}

Host::~Host() { finish(); }

void Host::finish() {
  impl_->save_place();
  files_->drain();
}

bool Host::open_window(std::string& err) {
  impl_->files = files_.get();
  return impl_->open_window(opt_, err);
}

bool Host::app_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (e.key.repeat) return false;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        back();
        return true;
      }
      if (e.key.keysym.sym == SDLK_F11) {
        impl_->toggle_fullscreen();
        return true;
      }
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        impl_->remember_place();
      // The system may have lost what the window showed: the next frame presents it again.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED && impl_->canvas) impl_->canvas->show_again();
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      impl_->save_place();
      lifecycle(Lifecycle::Background);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      lifecycle(Lifecycle::Foreground);
      return true;
    case SDL_APP_TERMINATING:
      impl_->save_place();
      lifecycle(Lifecycle::Terminating);
      return true;
    default:
      return false;
  }
}

namespace {

// SDL's text events, and the page's keyboard where there is one.
void text_input(bool on) {
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
  page::text_input(on);
}

}  // namespace

bool Host::load_scene(std::string& err) {
  if (opt_.scene.empty() && assets_.empty()) {
    err = "cannot find the game's assets; looked in";
    for (const std::string& dir : asset_candidates(opt_.assets_dir)) err += " " + dir;
    return false;
  }
  const std::string path = opt_.scene.empty() ? assets_ + "/scene/main.json" : opt_.scene;
  impl_->focus = nullptr;
  impl_->press = {};
  impl_->glides.clear();
  return scene_.load(path, behaviours_, err);
}

// ---- Time ----------------------------------------------------------------------------------

void Host::after(double seconds, std::function<void()> fn) {
  if (!fn) return;
  // Due times are whole ticks, so a wait of S seconds ends on the tick it should, whatever the
  // rounding of S.
  double wait = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e7) : 0.0;
  const auto ticks = static_cast<uint64_t>(std::max(0.0, std::ceil(wait * kTicksPerSecond - 1e-6)));
  std::lock_guard<std::mutex> lock(impl_->pending_mu);
  const uint64_t now = tick_count_ + impl_->skipped;
  pending_.push_back({static_cast<double>(now + ticks) / kTicksPerSecond, seq_++, std::move(fn)});
}

namespace {

// Runs `step` on every behaviour of the scene in depth-first order, starting each one first.
// Only the scene's roster is read, not every control. Game code may add or remove controls
// meanwhile: one that left is passed over, one that joined runs from the next round.
template <class Step>
void for_each_behaviour(Scene& scene, Step step) {
  BehaviourRoster& roster = scene.behaviours();
  const std::vector<Behaviour*> list = roster.in_order(scene.root());
  const uint64_t epoch = tree_removals();
  for (Behaviour* b : list) {
    if (tree_removals() != epoch && !roster.has(b)) continue;
    if (!b->started) {
      b->started = true;
      b->start();
      if (tree_removals() != epoch && !roster.has(b)) continue;  // start() took it away
    }
    step(b);
  }
}

}  // namespace

void Host::tick() {
  ++tick_count_;
  time_ = static_cast<double>(tick_count_ + impl_->skipped) / kTicksPerSecond;
  // Tickers added while ticking start on the next tick.
  const size_t n = tickers_.size();
  for (size_t i = 0; i < n && i < tickers_.size(); ++i) {
    auto fn = tickers_[i];
    fn();
  }
  for_each_behaviour(scene_, [](Behaviour* b) { b->fixed_tick(); });
  scroll_tick();

  std::vector<Pending> due;
  {
    std::lock_guard<std::mutex> lock(impl_->pending_mu);
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > time_ + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
  }
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& p : due) p.fn();
}

void Host::scroll_tick() {
  constexpr float kKeep = 0.95f;   // share of a glide's speed kept from one tick to the next
  constexpr float kStop = 30;      // content units a second below which a glide stops
  auto& p = impl_->press;
  if (p.down && p.dragging) {
    const float now = (p.tick_y - p.y) * kTicksPerSecond;
    p.speed = (p.speed + now) / 2;
    p.tick_y = p.y;
  }
  auto& glides = impl_->glides;
  if (glides.empty()) return;
  if (impl_->glide_epoch != tree_removals()) {
    glides.clear();  // a removed view must not be touched
    return;
  }
  std::erase_if(glides, [](Impl::Glide& g) {
    Control* content = scroll_content(*g.view);
    if (!content) return true;
    const float s = std::fabs(g.view->world_scale().y);
    const float want = content->pos.y + g.speed / kTicksPerSecond / (s > 0 ? s : 1);
    const float got = scroll_to(*g.view, want);
    g.speed *= kKeep;
    return got != want || std::fabs(g.speed) < kStop;  // an end stops it dead
  });
}

bool Host::frame() {
  for_each_behaviour(scene_, [](Behaviour* b) { b->frame(); });
  bool shown = false;
  if (impl_->canvas) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    impl_->canvas->set_output(w, h);
    // Nothing changed: the screen still shows this frame, so nothing is copied or presented.
    shown = impl_->canvas->draw(scene_.root(), focused());
    if (shown) SDL_RenderPresent(impl_->renderer);
    if (shown && !impl_->shown) {
      impl_->shown = true;
      page::first_frame();
    }
  } else if (opt_.headless && opt_.draw_frames) {
    std::string err;
    if (!impl_->open_shot_canvas(err)) {
      log::error(err);
      opt_.draw_frames = false;
    } else {
      shown = impl_->shot_canvas->draw(scene_.root(), focused());
    }
  }
  presented_ += shown ? 1 : 0;
  if (frame_hook_) frame_hook_(shown);
  return shown;
}

// ---- Taps ----------------------------------------------------------------------------------

namespace {

// The topmost control under (x, y) in centred canvas units: the last in drawing order.
void hit_walk(Control& c, float x, float y, Vec3 ws, float px, float py, Control*& best) {
  if (c.is_template || c.group.alpha <= 0 || !c.group.blocks) return;  // nothing below can be hit
  const float hw = c.w * std::fabs(ws.x) / 2, hh = c.h * std::fabs(ws.y) / 2;
  const bool inside = px >= x - hw && px <= x + hw && py >= y - hh && py <= y + hh;
  if (c.raycast && inside) best = &c;
  if (c.scroll && !inside) return;  // what a scroll view clips away cannot be tapped
  for (auto& child : c.children()) {
    const Control& k = *child;
    hit_walk(*child, x + k.pos.x * ws.x, y + k.pos.y * ws.y, {ws.x * k.scale.x, ws.y * k.scale.y, ws.z * k.scale.z},
             px, py, best);
  }
}

Control* button_for(Control* hit) {
  for (Control* c = hit; c; c = c->parent())
    if (c->kind == Kind::Button && c->effectively_interactable()) return c;
  return nullptr;
}

}  // namespace

Control* Host::hit(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
  Control& root = scene_.root();
  Control* best = nullptr;
  hit_walk(root, root.pos.x, root.pos.y, root.scale, x - kCanvasW / 2.0f, kCanvasH / 2.0f - y, best);
  return best;
}

Control* Host::tap(float x, float y) {
  Control* h = hit(x, y);
  if (h && h->kind == Kind::Input && h->effectively_interactable()) {
    impl_->focus = h;
    impl_->focus_epoch = tree_removals();
    if (impl_->window) text_input(true);
  } else if (impl_->focus) {
    impl_->focus = nullptr;
    if (impl_->window) text_input(false);
  }
  Control* b = button_for(h);
  if (b) b->click();
  return b;
}

void Host::press(float x, float y) {
  auto& p = impl_->press;
  Control* h = hit(x, y);
  p = {};
  p.down = true;
  p.x0 = x;
  p.y0 = y;
  p.y = p.tick_y = y;
  p.button = button_for(h);
  p.view = scroll_view_of(h);
  p.epoch = tree_removals();
  if (Control* content = p.view ? scroll_content(*p.view) : nullptr) {
    p.start = content->pos.y;
    // Catching a gliding list stops it where it is.
    std::erase_if(impl_->glides, [&](const Impl::Glide& g) { return g.view == p.view; });
  } else {
    p.view = nullptr;
  }
}

void Host::move(float x, float y) {
  auto& p = impl_->press;
  if (!p.down || !std::isfinite(x) || !std::isfinite(y)) return;
  if (p.epoch != tree_removals()) p.button = p.view = nullptr;
  p.y = y;
  if (!p.dragging && p.view && std::hypot(x - p.x0, y - p.y0) >= kDragThreshold) {
    p.dragging = true;
    p.button = nullptr;
  }
  if (p.dragging && p.view) {
    // Canvas y runs down, content y up: moving the finger up shows later entries.
    const float s = std::fabs(p.view->world_scale().y);
    scroll_to(*p.view, p.start + (p.y0 - y) / (s > 0 ? s : 1));
  }
}

Control* Host::release(float x, float y) {
  auto& p = impl_->press;
  if (!p.down) return nullptr;
  move(x, y);
  Control* clicked = nullptr;
  if (p.dragging) {
    if (p.view && p.epoch == tree_removals() && std::fabs(p.speed) > 1) {
      impl_->glides.push_back({p.view, p.speed});
      impl_->glide_epoch = tree_removals();
    }
  } else if (p.button && p.epoch == tree_removals() && button_for(hit(x, y)) == p.button) {
    // A tap is a press and a release on the same button, as on a phone.
    clicked = tap(x, y);
  }
  p = {};
  return clicked;
}

void Host::wheel(float x, float y, float notches) {
  if (!std::isfinite(notches)) return;
  Control* view = scroll_view_of(hit(x, y));
  Control* content = view ? scroll_content(*view) : nullptr;
  if (!content) return;
  std::erase_if(impl_->glides, [&](const Impl::Glide& g) { return g.view == view; });
  scroll_to(*view, content->pos.y + notches * kWheelNotch);
}

Control* Host::focused() const {
  // A removal anywhere may have taken the field with it.
  if (impl_->focus && impl_->focus_epoch != tree_removals()) impl_->focus = nullptr;
  return impl_->focus;
}

bool Host::draw_shot(std::string& err) {
  if (!impl_->open_shot_canvas(err)) return false;
  impl_->shot_canvas->draw(scene_.root(), focused());
  SDL_RenderPresent(impl_->shot_renderer);
  return true;
}

bool Host::snapshot(std::vector<uint32_t>& pixels, std::string& err) {
  if (!draw_shot(err)) return false;
  SDL_Surface* s = impl_->shot_surface;
  pixels.resize(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    std::copy(row, row + s->w, pixels.begin() + static_cast<long>(y) * s->w);
  }
  return true;
}

Host::Held Host::canvas_held() const {
  if (!impl_->shot_canvas) return {};
  const Canvas::Held h = impl_->shot_canvas->held();
  return {h.pictures, h.texts, h.rounded, h.fonts};
}

int Host::text_renders() const { return impl_->shot_canvas ? impl_->shot_canvas->text_renders() : 0; }

int Host::pictures_loaded() const { return impl_->shot_canvas ? impl_->shot_canvas->pictures_loaded() : 0; }
bool Host::write_kept() {
  if (impl_->canvas && impl_->canvas->keep_frame_now()) return true;
  return impl_->pictures->store().write_pending();
}
int Host::pictures_rasterised() const { return impl_->pictures->rasterised(); }
int Host::pictures_decoded() const { return impl_->pictures->decoded(); }

std::vector<Host::PixelRect> Host::redrawn() const {
  std::vector<PixelRect> out;
  if (impl_->shot_canvas)
    for (const SDL_Rect& r : impl_->shot_canvas->redrawn()) out.push_back({r.x, r.y, r.w, r.h});
  return out;
}

void Host::prepare(std::vector<Control*> screens) {
  impl_->ahead = std::move(screens);
  for (Canvas* c : {impl_->canvas.get(), impl_->shot_canvas.get()})
    if (c) c->prepare(impl_->ahead);
}

void Host::redraw_all() {
  if (impl_->shot_canvas) impl_->shot_canvas->redraw_all();
}

namespace {

// An SDL stream that collects what is written to it, so the picture is encoded in memory and
// written with every error seen (SDL's own file stream drops the one at closing).
SDL_RWops* memory_sink(std::string& into) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->hidden.unknown.data1 = &into;
  rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<std::string*>(c->hidden.unknown.data1)->size(); };
  rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 { return static_cast<std::string*>(c->hidden.unknown.data1)->size(); };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

bool Host::save_png(const std::string& path, std::string& err) {
  if (!draw_shot(err)) return false;
  SDL_Surface* out = impl_->shot_surface;
  if (opt_.show_redraws) {
    // The outlines go on a copy: the kept frame stays as drawn.
    out = SDL_DuplicateSurface(impl_->shot_surface);
    if (!out) {
      err = std::string("cannot copy the canvas: ") + SDL_GetError();
      return false;
    }
    const Uint32 red = SDL_MapRGB(out->format, 255, 0, 64);
    for (const SDL_Rect& r : impl_->shot_canvas->redrawn()) {
      constexpr int k = 3;
      const SDL_Rect edges[4] = {{r.x, r.y, r.w, k}, {r.x, r.y + r.h - k, r.w, k}, {r.x, r.y, k, r.h}, {r.x + r.w - k, r.y, k, r.h}};
      for (const SDL_Rect& e : edges) SDL_FillRect(out, &e, red);
    }
  }
  std::string png;
  SDL_RWops* sink = memory_sink(png);
  const bool encoded = sink && codec::save_png(out, sink);
  if (out != impl_->shot_surface) SDL_FreeSurface(out);
  if (!encoded) {
    err = "cannot encode " + path + ": " + codec::error();
    return false;
  }
  return write_whole_file(path, png, err);
}

void Host::keep_screen_awake() {
  impl_->awake = true;
  if (impl_->window) SDL_DisableScreenSaver();
}

// Nothing pauses the game when its window loses focus, so there is nothing to turn off.
void Host::run_in_background() {}

// ---- Running -------------------------------------------------------------------------------

namespace {

void type_into(Control* field, const char* utf8) {
  if (field && field->text.size() < 4096) field->text += utf8;
}

void erase_last_char(Control* field) {
  if (!field || field->text.empty()) return;
  size_t n = field->text.size() - 1;
  while (n > 0 && (static_cast<unsigned char>(field->text[n]) & 0xC0) == 0x80) --n;
  field->text.erase(n);
}

}  // namespace

void Host::advance(int64_t n) {
  for (int64_t i = 0; i < n && !quit_; ++i) {
    if (impl_->window) {
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (!app_event(e) && e.type == SDL_QUIT) quit();
      if (quit_) break;
    }
    if (interrupted) {
      quit();
      break;
    }
    tick();
    frame();
    if (impl_->window || (opt_.script.empty() && !opt_.unpaced)) {
      // Paced like play, so a scripted run with a window can be watched.
      const double now = wall();
      if (impl_->next_tick_at <= 0 || now - impl_->next_tick_at > 0.5) impl_->next_tick_at = now;
      impl_->next_tick_at += kTick;
      const double ahead = impl_->next_tick_at - wall();
      if (ahead > 0) SDL_Delay(static_cast<Uint32>(ahead * 1000));
    }
  }
}

void Host::type_text(const std::string& utf8) { type_into(focused(), utf8.c_str()); }

void Host::erase_char() { erase_last_char(focused()); }

void Host::end_typing() {
  if (!impl_->focus) return;
  impl_->focus = nullptr;
  text_input(false);
}

bool Host::use_main_font(const std::string& path) {
  std::string err;
  if (!impl_->fonts.use_main(path, err)) {
    log::warn("cannot use the font " + path + ": " + err);
    return false;
  }
  if (impl_->canvas) impl_->canvas->fonts_changed();
  if (impl_->shot_canvas) impl_->shot_canvas->fonts_changed();
  return true;
}

void Host::resize_window(int w, int h) {
  if (!impl_->window || w <= 0 || h <= 0) return;
  SDL_SetWindowSize(impl_->window, w, h);
  if (impl_->canvas) impl_->canvas->redraw_all();
}

// Every event of the window comes here, one at a time: the app's own (keys, lifecycle, the
// window's place) first, then input for the scene.
void Host::dispatch(const SDL_Event& e) {
  if (app_event(e)) return;
  float x = 0, y = 0;
  switch (e.type) {
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      impl_->canvas->redraw_all();  // the kept frame is gone with its texture
      break;
    case SDL_QUIT:
      quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION;
      if (e.type == SDL_MOUSEMOTION) {
        impl_->window_to_canvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
      } else if (mouse) {
        if (e.button.button != SDL_BUTTON_LEFT) break;
        impl_->window_to_canvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
      } else {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(impl_->window, &ww, &wh);
        impl_->window_to_canvas(e.tfinger.x * ww, e.tfinger.y * wh, x, y);
      }
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) press(x, y);
      else if (e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION) move(x, y);
      else release(x, y);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      impl_->window_to_canvas(static_cast<float>(mx), static_cast<float>(my), x, y);
      float turn = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
      wheel(x, y, -turn);  // turned away from the player: back towards the top
      break;
    }
    case SDL_TEXTINPUT:
      type_text(e.text.text);
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_BACKSPACE) erase_char();
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) end_typing();
      break;
    default:
      break;
  }
}

bool Host::step() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) dispatch(e);
  const double now = wall();
  if (impl_->last_step <= 0) impl_->last_step = now;
  double& acc = impl_->owed;
  acc += std::min(now - impl_->last_step, 5.0);
  impl_->last_step = now;
  int ran = 0;
  while (acc >= kTick && !quit_) {
    if (ran == kMaxCatchUp) {
      // A long stall (a dragged window, a slow disk): drop the backlog, keep host time true.
      const auto lost = static_cast<uint64_t>(acc / kTick);
      impl_->skipped += lost;
      acc -= lost * kTick;
      break;
    }
    tick();
    acc -= kTick;
    ++ran;
  }
  return frame();
}

int Host::run() {
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  try {
    std::string err;
    if (!opt_.headless && !open_window(err)) {
      log::error(err + " (try --headless)");
      return 1;
    }
    if (opt_.headless) {
      std::string ignored;
      impl_->need_video(true, ignored);
    }
    if (!opt_.script.empty()) return run_script(*this, opt_.script);
    if (opt_.headless) {
      while (!quit_ && !interrupted) advance(1);
      if (interrupted) quit();
      return 0;
    }

    while (!quit_ && !interrupted) {
      // A presented frame waits for the display's refresh; one that presented nothing (or a
      // display without that wait) sleeps until the next tick is due.
      if (!step() || !impl_->vsync) SDL_Delay(static_cast<Uint32>(std::clamp((kTick - impl_->owed) * 1000, 1.0, 8.0)));
    }
    if (interrupted) quit();
    return 0;
  } catch (const std::exception& e) {
    log::error(std::string("stopped by an unexpected error: ") + e.what());
    return 1;
  }
}

}  // namespace lv
