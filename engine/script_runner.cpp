/*
 * Plays a script against a running Host. Each line is read, parsed and carried out before the next
 * one is read, so a click finds its target in the scene as the earlier commands left it. Clicks
 * are turned into ordinary taps at a canvas point, so what lies at that point decides what is
 * clicked. Failures travel up as an error text, which the script loop logs with the file and line
 * number.
 */
#include "engine/script_runner.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/host.h"
#include "engine/log.h"
#include "engine/recycling_list.h"
#include "engine/script_dump.h"
#include "engine/scroll_view.h"

namespace lv {

namespace {

// Gives the target in the script's own words, such as "button 3 child 1". A negative child is left
// out, which lets callers name the parent alone.
std::string describe(const ScriptTarget& t) {
  std::string s = t.is_list ? t.list + " " + std::to_string(t.index)
                            : std::string(slot_array_name(t.array)) + " " + std::to_string(t.index);
  if (t.child >= 0) s += " child " + std::to_string(t.child);
  return s;
}

// The search starts at the control itself, so a button yields itself; null when no ancestor is a
// button either.
Control* nearest_button(Control* c) {
  for (; c; c = c->parent())
    if (c->kind == Kind::Button) return c;
  return nullptr;
}

}  // namespace

// Returns null with err filled when the target cannot be resolved. The index must not be negative,
// which the parser ensures; only the upper bound is checked here.
Control* script_target(Host& host, const ScriptTarget& t, std::string& err) {
  Scene& scene = host.scene();
  Control* c = nullptr;
  if (t.is_list) {
    auto plain = scene.lists.find(t.list);
    auto recycled = scene.recycling_lists.find(t.list);
    const bool is_plain = plain != scene.lists.end() && plain->second;
    // When both maps hold the name, the recycling list wins.
    RecyclingList* list = recycled != scene.recycling_lists.end() ? recycled->second : nullptr;
    if (!is_plain && !list) {
      err = "unknown list " + t.list;
      return nullptr;
    }
    const size_t n = list ? list->count() : plain->second->size();
    if (t.index >= static_cast<int64_t>(n)) {
      err = "list " + t.list + " has " + std::to_string(n) + " entries; there is no entry " + std::to_string(t.index);
      return nullptr;
    }
    // A recycling list makes the entry's copy and scrolls it into sight.
    c = list ? list->entry(static_cast<size_t>(t.index)) : (*plain->second)[t.index];
  } else {
    // Indexed by the enum's value, so the order must match SlotArray.
    const std::vector<Control*>* arrays[] = {&scene.buttons, &scene.images, &scene.texts, &scene.containers};
    const auto& slots = *arrays[static_cast<int>(t.array)];
    if (t.index < static_cast<int64_t>(slots.size())) c = slots[t.index];
  }
  // An index past the slot array and an unfilled slot both end here.
  if (!c) {
    err = "unknown " + std::string(t.is_list ? "entry " : "slot ") + describe({t.is_list, t.array, t.list, t.index, -1});
    return nullptr;
  }
  if (t.child >= 0) {
    // The bound comes before the narrowing to int: 4294967296 would otherwise typically become
    // child 0.
    Control* k = t.child <= 1 << 20 ? c->button_child(static_cast<int>(t.child)) : nullptr;
    if (!k) {
      err = describe({t.is_list, t.array, t.list, t.index, -1}) + " has no button child " + std::to_string(t.child);
      return nullptr;
    }
    c = k;
  }
  return c;
}

bool run_command(Host& host, const ScriptCommand& cmd, std::string& err) {
  switch (cmd.op) {
    case ScriptCommand::Op::Nothing:
      return true;
    case ScriptCommand::Op::Tick:
      host.advance(cmd.ticks);
      return true;
    case ScriptCommand::Op::Tap:
      host.tap(static_cast<float>(cmd.x), static_cast<float>(cmd.y));
      return true;
    case ScriptCommand::Op::Drag: {
      // One step a tick, so the drag's speed carries on into the glide as a finger's would.
      const auto x = static_cast<float>(cmd.x), y = static_cast<float>(cmd.y);
      const auto dx = static_cast<float>(cmd.x2 - cmd.x), dy = static_cast<float>(cmd.y2 - cmd.y);
      // At 50 ticks a second the default 0.3 s makes 15 steps; 0 s still makes one.
      const int64_t steps = std::max<int64_t>(1, std::llround(cmd.seconds * kTicksPerSecond));
      host.press(x, y);
      // The press already stands at the start, so steps count from 1 and the last lands on the end
      // point.
      for (int64_t k = 1; k <= steps && !host.quitting(); ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(steps);
        host.move(x + dx * f, y + dy * f);
        host.advance(1);
      }
      // Reached even when quitting cut the loop short, so the press is always let go.
      host.release(static_cast<float>(cmd.x2), static_cast<float>(cmd.y2));
      return true;
    }
    case ScriptCommand::Op::Wheel:
      host.wheel(static_cast<float>(cmd.x), static_cast<float>(cmd.y), static_cast<float>(cmd.notches));
      return true;
    case ScriptCommand::Op::Click: {
      Control* c = script_target(host, cmd.target, err);
      if (!c) return false;
      // Must come before the position is read, since scrolling moves the control.
      scroll_into_view(*c);
      // The centre of the control, in the tap's top-left, y-down canvas units.
      const Vec3 p = c->world_pos();
      // World positions count from the canvas centre with y up, so (0, 100) becomes a tap 100
      // units above the middle.
      const float x = p.x + kCanvasW / 2.0f, y = kCanvasH / 2.0f - p.y;
      Control* aimed = nearest_button(c);
      Control* clicked = host.tap(x, y);
      // A tap that hits something else is logged but does not fail the script. For a target
      // outside any button, clicking nothing is the expected result.
      if (clicked != aimed)
        log::info("click " + describe(cmd.target) + ": the tap at (" + std::to_string(static_cast<int>(x)) + ", " +
                  std::to_string(static_cast<int>(y)) + ") " +
                  (clicked ? "clicked " + clicked->path() : std::string("clicked nothing")));
      return true;
    }
    case ScriptCommand::Op::Back:
      host.back();
      return true;
    case ScriptCommand::Op::Life:
      host.lifecycle(static_cast<Lifecycle>(cmd.life));
      return true;
    case ScriptCommand::Op::Close:
      host.quit();  // what closing the window does
      return true;
    case ScriptCommand::Op::Shot:
      return host.save_png(cmd.file, err);
    case ScriptCommand::Op::Dump:
      return write_view_state(host.scene(), cmd.file, err);
    case ScriptCommand::Op::Draw:
      // A frame drawn and presented, kept nowhere: what timing the first frame needs.
      if (host.options().headless) return host.draw_shot(err);
      host.frame();
      return true;
  }
  return true;
}

// Returns 0 when the script ends or the host quits, 2 when the file cannot be read or a line
// fails. Lines before the failing one have already taken effect.
int run_script(Host& host, const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    log::error("script " + path + ": cannot read the file");
    return 2;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Left in place, the mark would stick to the first word and make it an unknown command.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark
    ScriptCommand cmd;
    std::string err;
    if (!parse_script_line(line, cmd, err, host.slot_names()) || !run_command(host, cmd, err)) {
      log::error("script " + path + " line " + std::to_string(number) + ": " + err);
      return 2;
    }
    if (host.quitting()) break;
  }
  return 0;
}

}  // namespace lv
