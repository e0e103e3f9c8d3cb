#pragma once
// The command table read from outside the controller: each row's button, its name, and what a
// player does first for the button to be on screen. The walk over every command reads this, so a
// new row is walked, opened first, without a word in the walk.

#include <cstddef>
#include <optional>
#include <string>

class zhuye;
namespace lv {
class Control;
}

namespace commands {

// One step towards a screen, from the main screen with nothing open: tap command `row` (after
// opening its own screen), then entry `entry` of `list` if one is named; or press Back; or let
// the game show it (`shown`). Then the opening may take up to `ticks` to play out.
struct Opening {
  int row = -1;
  const char* list = nullptr;
  size_t entry = 0;
  bool back = false;
  void (*shown)(zhuye&) = nullptr;
  int ticks = 0;
  bool always() const { return row < 0 && !list && !back && !shown; }  // nothing to open
};

size_t rows();
lv::Control* button(zhuye& z, size_t row);  // null where this scene has none
std::string name(size_t row);              // "button fight", "town menu 2", "class filter 4"
Opening opening(zhuye& z, size_t row);
// What opens the screen a list's entries are shown on; nullopt for the lists of what the game
// shows on its own (floating texts, the battle's units), which no tap opens.
std::optional<Opening> list_opening(zhuye& z, const std::string& list);

}  // namespace commands
