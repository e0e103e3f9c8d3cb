// The script reader on any bytes, line by line: each line is a command or a reason, and a
// command's numbers stay within what the reader allows.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/script_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(in, line);) {
    lv::ScriptCommand cmd;
    std::string err;
    const bool ok = lv::parse_script_line(line, cmd, err);
    if (ok != err.empty()) __builtin_trap();
    if (ok && (cmd.ticks < 0 || cmd.ticks > 50LL * 3600)) __builtin_trap();
    if (ok && cmd.op == lv::ScriptCommand::Op::Click && (cmd.target.index < 0 || cmd.target.child < -1)) __builtin_trap();
  }
  return 0;
}
