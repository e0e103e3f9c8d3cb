#pragma once
// The host the game runs inside: owns the scene, drives the fixed tick (50 a second), the
// per-frame update and delayed routines, and offers the device services.
// Host time is the wall clock when playing and a virtual clock (20 ms a tick) when headless.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/script_command.h"

union SDL_Event;

namespace lv {

constexpr int kTicksPerSecond = 50;
constexpr int kCanvasW = 1080;
constexpr int kCanvasH = 1920;

struct HostOptions {
  bool headless = false;
  std::string script;    // run these commands, then exit
  bool unpaced = false;  // headless: run ticks as fast as they go, as a script does
  std::string data_dir;  // empty: default_data_dir()
  uint64_t seed = 0;     // 0: seeded from the clock
  bool seeded = false;
  std::string scene = "";  // empty: scene/main.json of the assets folder
  std::string assets_dir;  // empty: found next to the executable or installed (engine/assets.h)
  std::string cache_dir;   // rasterised pictures; empty: default_cache_dir(), "-": none kept
  int window_w = 540, window_h = 960;
  bool show_redraws = false;  // pictures of the screen outline the regions redrawn since the last one
  bool draw_frames = false;   // headless: every frame draws the off-screen canvas, as a window's would
  bool keep_later = false;    // pictures to keep are written by write_kept(), not as they are drawn
};

// What the system tells an app about its life on a phone (and a desktop, where it is rarer).
enum class Lifecycle { Background, Foreground, Terminating };

class Host {
 public:
  explicit Host(HostOptions opt);
  ~Host();

  Scene& scene() { return scene_; }
  BehaviourRegistry& behaviours() { return behaviours_; }
  FileStore& files() { return *files_; }
  Random& rng() { return rng_; }
  const HostOptions& options() const { return opt_; }
  const std::string& assets_dir() const { return assets_; }  // empty when none was found

  // Fixed-tick callbacks run in the order added, before the behaviours of the scene.
  void add_ticker(std::function<void()> fn) { tickers_.push_back(std::move(fn)); }

  // A delayed routine: runs `fn` on the main thread between ticks once `seconds` of host time passed.
  void after(double seconds, std::function<void()> fn);
  double time() const { return time_; }  // host seconds since start
  uint64_t ticks() const { return tick_count_; }

  // Loads the scene file (options().scene); false with a message on failure.
  bool load_scene(std::string& err);

  // Advances one fixed tick: tickers, then every behaviour in the scene (depth-first), then
  // any delayed routine that is due.
  void tick();
  // Runs the frame behaviours, then draws a frame and presents it if anything on it changed
  // (true then). Headless, the off-screen canvas is drawn when a picture of it is taken, from
  // the scene as it is then, or at every frame with `draw_frames`.
  bool frame();
  // Called at the end of every frame(), with whether it presented anything (benchmarks time
  // frames with it).
  void on_frame(std::function<void(bool presented)> fn) { frame_hook_ = std::move(fn); }
  // Frames that presented something since the start.
  uint64_t frames_presented() const { return presented_; }
  // Runs `n` fixed ticks, each followed by a frame; with a window, paced at 50 a second and
  // handling its events. Stops early once quitting.
  void advance(int64_t n);

  // Taps canvas point (x, y) with origin top-left, y down. Returns the button clicked, or null.
  Control* tap(float x, float y);
  // A press held and moved, as a finger or the mouse does it (same points as tap). A press that
  // moves less than kDragThreshold stays a tap: its release on the button it began on clicks it.
  // One that moves further over a scroll view drags the view's content and clicks nothing; on
  // release the content glides on with the drag's speed, slowing, until it stops or meets an end.
  static constexpr float kDragThreshold = 12;
  void press(float x, float y);
  void move(float x, float y);
  Control* release(float x, float y);  // the button clicked, or null
  // Turns the mouse wheel over (x, y): positive notches scroll the view under it towards later
  // entries, negative ones back towards the top.
  static constexpr float kWheelNotch = 150;
  void wheel(float x, float y, float notches);
  // The control a tap at (x, y) would reach (before the button search), or null.
  Control* hit(float x, float y);

  bool save_png(const std::string& path, std::string& err);
  // Draws the off-screen 1080 x 1920 canvas from the scene as it is now (what a picture shows).
  bool draw_shot(std::string& err);
  // Draws the off-screen canvas and returns its 1080 x 1920 pixels, row by row, as 0xAARRGGBB.
  bool snapshot(std::vector<uint32_t>& pixels, std::string& err);
  // How many times the off-screen canvas has drawn a text into a texture (texts are cached).
  int text_renders() const;
  // What the off-screen canvas holds: bytes of pictures, texts and rounded boxes, and fonts open.
  struct Held {
    size_t pictures = 0, texts = 0, rounded = 0, fonts = 0;
  };
  Held canvas_held() const;
  // How many pictures the off-screen canvas has loaded (once per size drawn at), and how many
  // SVGs were rasterised and how many found already rasterised in the cache folder.
  int pictures_loaded() const;
  // With keep_later: writes one of the pictures (or the frame) the drawing asked to keep, so a
  // host writes them while nothing moves. False when none waited.
  bool write_kept();
  int pictures_rasterised() const;
  int pictures_decoded() const;
  // The regions the last drawing of the off-screen canvas repainted, in its pixels.
  struct PixelRect {
    int x, y, w, h;
  };
  std::vector<PixelRect> redrawn() const;
  // The next drawing of the off-screen canvas repaints all of it (a whole frame, as the first is).
  void redraw_all();
  // Screens the player may open next (their root controls): their pictures and texts are made
  // ready in the frames after the first, a slice at a time, so opening one does not stall.
  void prepare(std::vector<Control*> screens);

  // The input field that typed text goes to (set by tapping one), or null.
  Control* focused() const;

  // Runs until quit (window) or until the script ends. Returns the process exit status.
  int run();
  // One pass of the play loop with a window: its events, the ticks the wall clock owes, a frame.
  // run() loops over it; the browser calls it once for every frame it shows. True when the
  // frame presented something.
  bool step();
  // Text from a keyboard the page opened (a phone's): typed into the focused field, one
  // character taken back, or the typing ended (as Enter ends it).
  void type_text(const std::string& utf8);
  void erase_char();
  void end_typing();
  // The main face is now the font file at `path` (the whole CJK font after the page's subset);
  // every text is drawn again with it. False, keeping the old face, when it cannot be opened.
  bool use_main_font(const std::string& path);
  // The window's size in the page's units changed (the browser's canvas, letterboxed).
  void resize_window(int w, int h);
  // What the process owes the disk before it goes: every save written, the window's place kept.
  // After it, the host may be destroyed or the process ended without destroying it.
  void finish();

  // The slot names scripts may use (`click button fight`): the game hands in its table, which
  // outlives the host; the engine knows no slot's role.
  void set_slot_names(std::span<const SlotName> names) { slot_names_ = names; }
  std::span<const SlotName> slot_names() const { return slot_names_; }

  // The player's "back": Esc on a desktop, the Back key on a phone.
  void on_back(std::function<void()> fn) { back_ = std::move(fn); }
  void back() {
    if (back_) back_();
  }
  void on_lifecycle(std::function<void(Lifecycle)> fn) { lifecycle_ = std::move(fn); }
  void lifecycle(Lifecycle l) {
    if (lifecycle_) lifecycle_(l);
    // What the game saved on its way out is on the disk before the system may stop it.
    if (l != Lifecycle::Foreground) files_->flush();
  }
  // Opens the window before run() does (for tests that send it events); true if it is open.
  bool open_window(std::string& err);

  // The run ends at the player's or the system's request (the game's own quit, the window
  // closed, a stop signal): the game first hears that it is stopping, so what it writes then is
  // on the disk before the process goes.
  void quit() {
    if (quit_) return;
    lifecycle(Lifecycle::Terminating);
    quit_ = true;
  }
  bool quitting() const { return quit_; }
  void keep_screen_awake();
  void run_in_background();
  std::thread::id main_thread() const { return main_thread_; }

 private:
  void scroll_tick();  // drag speed and glides, once a tick

  struct Impl;
  std::unique_ptr<Impl> impl_;
  HostOptions opt_;
  std::string assets_;
  Scene scene_;
  BehaviourRegistry behaviours_;
  std::unique_ptr<FileStore> files_;
  Random rng_;
  std::vector<std::function<void()>> tickers_;
  std::function<void()> back_;
  std::span<const SlotName> slot_names_;
  std::function<void(Lifecycle)> lifecycle_;
  std::function<void(bool)> frame_hook_;
  uint64_t presented_ = 0;
  // Keys, the app's lifecycle and the window's place; false for events the caller handles.
  bool app_event(const ::SDL_Event& e);
  // One event of the window, whatever it is: app_event's first, then input for the scene.
  void dispatch(const ::SDL_Event& e);
  struct Pending {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Pending> pending_;
  uint64_t seq_ = 0;
  double time_ = 0;
  uint64_t tick_count_ = 0;
  bool quit_ = false;
  std::thread::id main_thread_;
};

}  // namespace lv
