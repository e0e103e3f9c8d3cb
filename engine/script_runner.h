#pragma once
// Runs a play script against the host: one command a line, in order (see script_command.h).
// A line that cannot be parsed, names an unknown slot or list, or an index out of range stops
// the run with one line naming the file and line number.

#include <string>

#include "engine/script_command.h"

namespace lv {

class Host;
class Control;

// The exit status: 0 when every line ran (or the game quit), 2 on the first bad line or when
// the file cannot be read.
int run_script(Host& host, const std::string& path);

// Runs one parsed command; false with `err` when it cannot be carried out.
bool run_command(Host& host, const ScriptCommand& cmd, std::string& err);

// The control a click command aims at, or null with `err`.
Control* script_target(Host& host, const ScriptTarget& t, std::string& err);

}  // namespace lv
