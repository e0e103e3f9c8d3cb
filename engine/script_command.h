#pragma once
// One line of a play script, parsed. The commands:
//   tick N | wait S | tap X Y | shot FILE | dump FILE | draw
//   drag X1 Y1 X2 Y2 [S]   a press moved from one point to the other over S seconds (0.3), then let go
//   wheel X Y N            N notches of the mouse wheel over the point (positive: further down a list)
//   click button|image|text|container N|NAME [child K] | click LIST I [child K]
//                          a tap on the control's centre, after scrolling it into view; a slot by
//                          its number or by the name the game gives it (`click button fight`)
//   key back | event background|foreground|terminate|close
// A '#' at the start of a word begins a comment to the end of the line; blank lines do nothing.
// Whole numbers (N, I, K) are decimal digits; S, X and Y may carry a '-' and a decimal fraction.
// tick and wait take at most an hour of play (180000 ticks, 3600 seconds).

#include <cstdint>
#include <span>
#include <string>

namespace lv {

enum class SlotArray { Button, Image, Text, Container };

// A slot's name as scripts may use it. The engine knows no slot's role: the game hands its names
// to the host (Host::set_slot_names).
struct SlotName {
  SlotArray array;
  const char* name;
  int n;
};

struct ScriptTarget {
  bool is_list = false;
  SlotArray array = SlotArray::Button;  // a slot, when !is_list
  std::string list;                     // a generated list's field name, when is_list
  int64_t index = 0;
  int64_t child = -1;  // button child K of the target, or -1 for the target itself
};

struct ScriptCommand {
  enum class Op { Nothing, Tick, Tap, Drag, Wheel, Click, Shot, Dump, Draw, Back, Life, Close } op = Op::Nothing;
  int64_t ticks = 0;  // tick and wait
  double x = 0, y = 0;
  double x2 = 0, y2 = 0;  // drag: where it ends
  double seconds = 0.3;   // drag: how long it takes
  double notches = 0;     // wheel
  ScriptTarget target;
  std::string file;
  int life = 0;  // event: 0 background, 1 foreground, 2 terminate (the host's Lifecycle order)
};

// False with `err` (without the line number) when the line is not a command; `names` are the
// slot names a click may use.
bool parse_script_line(const std::string& line, ScriptCommand& out, std::string& err,
                       std::span<const SlotName> names = {});

const char* slot_array_name(SlotArray a);

}  // namespace lv
