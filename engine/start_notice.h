#pragma once
// A problem that stops the game before it starts, told where the player looks: one line on
// stderr always, and with a window (unless headless) a dialog, so a desktop player started from
// a menu sees it too.

#include <string>

namespace lv {

void show_start_problem(const std::string& problem, bool headless);

}  // namespace lv
