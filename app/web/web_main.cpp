// The game in a browser: the same host and game as the desktop's, handed one frame at a time by
// the browser. The saves were loaded from IndexedDB before main (app/web/pre.js); main starts
// the game and returns, and the host, the game and the saves live on as long as the page.
// The functions marked for the page are its way in (docs/web.md lists them).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/web/font_times.h"
#include "core/beifen.h"
#include "engine/files.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/render_picture_store.h"
#include "engine/script_command.h"
#include "engine/script_runner.h"
#include "engine/scroll_view.h"
#include "engine/web_page.h"
#include "engine/web_saves.h"
#include "shell/game_entry.h"
#include "shell/zhuye.h"

namespace {

struct Page {
  std::unique_ptr<lv::Host> host;
  std::shared_ptr<zhuye> game;
  std::unique_ptr<lv::BrowserSaves> saves;
};
Page* page = nullptr;  // never freed: the page ends the program, main does not

// While nothing moves the game is stepped a few times a second instead of at every frame the
// browser shows: the clock and the idle game still run (their ticks are caught up), a change such
// as the clock's still shows within a fraction of a second, and the page's main thread stays
// nearly idle. How often follows what a step costs on this device: its own work takes at most
// kIdleShare of the time, ten steps a second where steps are cheap, fewer on a slow phone. Two
// changing steps in a row (something moving), or any touch, key or wheel on the page
// (app/web/pre.js calls lumivar_wake), bring back every frame at once.
constexpr int kIdleAfterSteps = 30;  // half a second of frames that showed nothing
constexpr double kIdleShare = 0.02;
constexpr double kIdleMinMs = 100, kIdleMaxMs = 500;
int quiet_steps = 0;   // at every frame: steps in a row that showed nothing
int moving_steps = 0;  // idle: steps in a row that showed a change
bool idle = false;
double idle_step_ms = 2;  // what an idle step's own work took, smoothed

void set_idle(bool on) {
  if (on == idle) return;
  idle = on;
  quiet_steps = moving_steps = 0;
  if (on) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(kIdleMinMs));
  else emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// An idle step took `ms`: the next comes as late as keeps the steps within their share.
void paced(double ms) {
  idle_step_ms += (ms - idle_step_ms) / 4;
  const double wait = std::clamp(idle_step_ms / kIdleShare, kIdleMinMs, kIdleMaxMs);
  emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(wait));
}

// The kept pictures (rasterised pictures, drawn texts and the first frame, in the cache folder)
// go to the page's storage: what changed since the last time (app/web/pre.js).
EM_JS(void, lumivar_keep_pictures, (), {
  if (Module.lumivarKeepPictures) Module.lumivarKeepPictures();
});

// Of a step that showed nothing, the time that may go to writing pictures the drawing asked to
// keep (one is written even when it takes longer); at most this long after one is written, the
// page's storage takes what was written.
constexpr double kKeepStepMs = 8;
constexpr double kKeepSyncMs = 1000;
bool kept_unsaved = false;  // pictures written since the page's storage last took them
double kept_synced_at = 0;

void write_kept() {
  const double start = emscripten_get_now();
  bool wrote = false;
  while (emscripten_get_now() - start < kKeepStepMs && page->host->write_kept()) wrote = true;
  kept_unsaved = kept_unsaved || wrote;
  if (kept_unsaved && (!wrote || start - kept_synced_at > kKeepSyncMs)) {
    kept_unsaved = false;
    kept_synced_at = start;
    lumivar_keep_pictures();
  }
}

void frame(void*) {
  const double start = emscripten_get_now();
  const bool shown = page->host->step();
  page->saves->persist();
  const double took = emscripten_get_now() - start;
  if (!shown) write_kept();
  if (page->host->quitting()) {
    // The game's own quit: everything is saved; the page says so and offers a new start.
    emscripten_cancel_main_loop();
    lv::page::quit();
    return;
  }
  if (!idle) {
    quiet_steps = shown ? 0 : quiet_steps + 1;
    if (quiet_steps >= kIdleAfterSteps) set_idle(true);
  } else {
    moving_steps = shown ? moving_steps + 1 : 0;
    if (moving_steps >= 2) set_idle(false);
    else paced(took);
  }
}

// The canvas element's size in the page's units (CSS pixels).
void canvas_size(int& w, int& h) {
  double cw = 0, ch = 0;
  if (emscripten_get_element_css_size("#canvas", &cw, &ch) == EMSCRIPTEN_RESULT_SUCCESS && cw > 0 && ch > 0) {
    w = static_cast<int>(std::lround(cw));
    h = static_cast<int>(std::lround(ch));
  }
}

}  // namespace

extern "C" {

// A touch, a key or the wheel on the page, or any call of the page's below: back to every frame
// before it is handled.
EMSCRIPTEN_KEEPALIVE void lumivar_wake() {
  quiet_steps = 0;
  if (!idle || !page || page->host->quitting()) return;
  set_idle(false);
  // The idle step already waiting would come only at its time: the loop starts again now, at
  // the browser's next frame, and that step is dropped.
  emscripten_pause_main_loop();
  emscripten_resume_main_loop();
}

// The player's Back (the browser's, through the page's history): as Esc, closes the topmost panel.
EMSCRIPTEN_KEEPALIVE void lumivar_back() {
  lumivar_wake();
  if (page) page->host->back();
}

// The page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void lumivar_hidden(int hidden) {
  if (!page) return;
  if (!hidden) lumivar_wake();
  page->host->lifecycle(hidden ? lv::Lifecycle::Background : lv::Lifecycle::Foreground);
  page->saves->persist();
  if (hidden) lumivar_keep_pictures();
}

// Text from the page's keyboard field, for the focused text field.
EMSCRIPTEN_KEEPALIVE void lumivar_type(const char* utf8) {
  lumivar_wake();
  if (page && utf8) page->host->type_text(utf8);
}
// A key of the page's keyboard field: 8 takes back a character, 13 ends the typing.
EMSCRIPTEN_KEEPALIVE void lumivar_key(int code) {
  if (!page) return;
  lumivar_wake();
  if (code == 8) page->host->erase_char();
  if (code == 13) page->host->end_typing();
}

// The page placed a fuller main face at `path` (the whole CJK font after the first frame's
// subset). 1 when the game now draws with it.
EMSCRIPTEN_KEEPALIVE int lumivar_use_font(const char* path) {
  if (!page || !path) return 0;
  lumivar_wake();
  lv::web::time_from_bytes(path);
  return page->host->use_main_font(path) ? 1 : 0;
}

// The canvas's size in CSS pixels changed.
EMSCRIPTEN_KEEPALIVE void lumivar_resize(int w, int h) {
  lumivar_wake();
  if (page) page->host->resize_window(w, h);
}

// The file the page was asked for (lumivarChooseFile) is in place (1), or none was chosen (0).
EMSCRIPTEN_KEEPALIVE void lumivar_file_chosen(int ok) {
  lumivar_wake();
  lv::page::file_chosen(ok != 0);
}

// Asks the player for a save to import, as the game's import button does.
EMSCRIPTEN_KEEPALIVE void lumivar_import() {
  lumivar_wake();
  if (page) page->game->daoru_cundang();
}

// For tests and tools: where a control is, named as a script's click names it ("button 12",
// "list_button_ditu 0"), scrolled into view first. JSON: {"found", "x", "y" (canvas units,
// top-left, y down), "shown", "texts"}; the caller taps the point as a player would.
EMSCRIPTEN_KEEPALIVE const char* lumivar_look(const char* target) {
  static std::string out;
  nlohmann::json o{{"found", false}};
  lv::ScriptCommand cmd;
  std::string err;
  lv::Control* c = nullptr;
  if (page && target && lv::parse_script_line(std::string("click ") + target, cmd, err) &&
      cmd.op == lv::ScriptCommand::Op::Click)
    c = lv::script_target(*page->host, cmd.target, err);
  if (c) {
    lv::scroll_into_view(*c);
    const lv::Vec3 p = c->world_pos();
    nlohmann::json texts = nlohmann::json::array();
    for (lv::Control* t : c->all_of(lv::Kind::Text)) texts.push_back(t->text);
    o = {{"found", true}, {"x", p.x + lv::kCanvasW / 2.0f}, {"y", lv::kCanvasH / 2.0f - p.y},
         {"shown", c->shown()}, {"texts", texts}};
  } else {
    o["error"] = err;
  }
  out = o.dump();
  return out.c_str();
}

}  // extern "C"

int main() {
  EM_ASM(Module['lumivarMainAt'] = performance.now(););  // what the start spent before the game's code
  // Each line on the page's console is a call into the browser (and, with its tools open, a
  // message to them): what the game tells as it goes stays in its log file; the console hears
  // warnings and errors.
  lv::log::set_quiet(true);
  lv::web::time_fonts();
  lv::HostOptions opt;
  opt.data_dir = lv::default_data_dir();
  // Rasterised pictures are kept as on the desktop, in a folder app/web/pre.js loads from the
  // page's storage before main: a reload then starts from the kept first frame.
  opt.cache_dir = lv::web::kCacheDir;
  opt.keep_later = true;
  canvas_size(opt.window_w, opt.window_h);
  if (std::string err; !lv::usable_data_dir(opt.data_dir, err)) lv::log::error(err);
  try {
    page = new Page;
    page->host = std::make_unique<lv::Host>(opt);
    lv::Host& host = *page->host;
    // An export is a download: once it is kept, the page hands the file to the player.
    page->saves = std::make_unique<lv::BrowserSaves>(host.files(), [&host](const std::string& name) {
      if (name == beifen::kExportFile && host.files().exists(name))
        lv::page::offer_file(host.files().path(name), name);
    });
    game::register_behaviours(host.behaviours());
    std::string err;
    if (!host.load_scene(err)) {
      lv::log::error("cannot load the scene: " + err);
      return 1;
    }
    page->game = game::start(host, game::stand_in_services(host, false));  // no threads here
    if (!host.open_window(err)) {
      lv::log::error(err);
      return 1;
    }
  } catch (const std::exception& e) {
    lv::log::error(std::string("stopped by an unexpected error: ") + e.what());
    return 1;
  }
  EM_ASM(Module['lumivarRunning'] = true;);
  emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
  return 0;
}
