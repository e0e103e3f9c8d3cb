// The game in a browser: the same host and game as the desktop's, handed one frame at a time by
// the browser. The saves were loaded from IndexedDB before main (app/web/pre.js); main starts
// the game and returns, and the host, the game and the saves live on as long as the page.
// The functions marked for the page are its way in (docs/web.md lists them).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/beifen.h"
#include "engine/files.h"
#include "engine/host.h"
#include "engine/log.h"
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

// While nothing moves the game is stepped ten times a second instead of at every frame the
// browser shows: the clock and the idle game still run (their ticks are caught up), a change such
// as the clock's still shows within a tenth of a second, and the page's main thread stays nearly
// idle. Two changing steps in a row (something moving), or any touch, key or wheel on the page
// (app/web/pre.js calls lumivar_wake), bring back every frame at once.
constexpr int kIdleAfterSteps = 30;  // half a second of frames that showed nothing
constexpr int kIdleStepMs = 100;
int quiet_steps = 0;   // at every frame: steps in a row that showed nothing
int moving_steps = 0;  // idle: steps in a row that showed a change
bool idle = false;

void set_idle(bool on) {
  if (on == idle) return;
  idle = on;
  quiet_steps = moving_steps = 0;
  if (on) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kIdleStepMs);
  else emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void frame(void*) {
  const bool shown = page->host->step();
  page->saves->persist();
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

// A touch, a key or the wheel on the page: back to every frame before the event is handled.
EMSCRIPTEN_KEEPALIVE void lumivar_wake() {
  quiet_steps = 0;
  set_idle(false);
}

// The player's Back (the browser's, through the page's history): as Esc, closes the topmost panel.
EMSCRIPTEN_KEEPALIVE void lumivar_back() {
  if (page) page->host->back();
}

// The page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void lumivar_hidden(int hidden) {
  if (!page) return;
  page->host->lifecycle(hidden ? lv::Lifecycle::Background : lv::Lifecycle::Foreground);
  page->saves->persist();
}

// Text from the page's keyboard field, for the focused text field.
EMSCRIPTEN_KEEPALIVE void lumivar_type(const char* utf8) {
  if (page && utf8) page->host->type_text(utf8);
}
// A key of the page's keyboard field: 8 takes back a character, 13 ends the typing.
EMSCRIPTEN_KEEPALIVE void lumivar_key(int code) {
  if (!page) return;
  if (code == 8) page->host->erase_char();
  if (code == 13) page->host->end_typing();
}

// The page placed a fuller main face at `path` (the whole CJK font after the first frame's
// subset). 1 when the game now draws with it.
EMSCRIPTEN_KEEPALIVE int lumivar_use_font(const char* path) {
  return page && path && page->host->use_main_font(path) ? 1 : 0;
}

// The canvas's size in CSS pixels changed.
EMSCRIPTEN_KEEPALIVE void lumivar_resize(int w, int h) {
  if (page) page->host->resize_window(w, h);
}

// The file the page was asked for (lumivarChooseFile) is in place (1), or none was chosen (0).
EMSCRIPTEN_KEEPALIVE void lumivar_file_chosen(int ok) { lv::page::file_chosen(ok != 0); }

// Asks the player for a save to import, as the game's import button does.
EMSCRIPTEN_KEEPALIVE void lumivar_import() {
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
  lv::HostOptions opt;
  opt.data_dir = lv::default_data_dir();
  opt.cache_dir = "-";  // rasterised pictures are not kept: the page's memory is lost with it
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
