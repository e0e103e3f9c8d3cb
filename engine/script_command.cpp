#include "engine/script_command.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace lv {

namespace {

// One command waits an hour of play at most; longer runs are more lines, and a typo of a few
// digits cannot stall a run for days.
constexpr int64_t kMaxTicks = 50LL * 60 * 60;

// The line without its comment: a '#' that starts a word runs to the end of the line.
std::string uncommented(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
  return s;
}

std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Numbers are plain decimals: digits, for a real number with an optional leading '-' and a
// fraction after a '.'. No sign on whole numbers, no exponent, no hexadecimal, no inf or nan.
bool digits(const std::string& s, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool whole(const std::string& s, int64_t& out) {
  if (!digits(s, 0, s.size()) || s.size() > 18) return false;
  std::from_chars(s.data(), s.data() + s.size(), out);
  return true;
}

bool real(const std::string& s, double& out) {
  const size_t from = !s.empty() && s[0] == '-' ? 1 : 0;
  const size_t dot = s.find('.');
  const bool ok = dot == std::string::npos ? digits(s, from, s.size())
                                           : digits(s, from, dot) && digits(s, dot + 1, s.size());
  if (!ok || s.size() > 40) return false;
  out = std::strtod(s.c_str(), nullptr);
  return std::isfinite(out);
}

bool identifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

const char* slot_array_name(SlotArray a) {
  switch (a) {
    case SlotArray::Button: return "button";
    case SlotArray::Image: return "image";
    case SlotArray::Text: return "text";
    case SlotArray::Container: return "container";
  }
  return "?";
}

bool parse_script_line(const std::string& raw, ScriptCommand& out, std::string& err) {
  out = {};
  const std::string line = trim(uncommented(raw));
  if (line.empty()) return true;
  std::istringstream in(line);
  std::string op;
  in >> op;
  std::vector<std::string> args;
  for (std::string a; in >> a;) args.push_back(a);

  if (op == "shot" || op == "dump") {
    const std::string file = trim(line.substr(op.size()));
    if (file.empty()) {
      err = op + " needs a file name";
      return false;
    }
    out.op = op == "shot" ? ScriptCommand::Op::Shot : ScriptCommand::Op::Dump;
    out.file = file;
    return true;
  }
  if (op == "draw") {
    if (!args.empty()) {
      err = "draw takes nothing after it";
      return false;
    }
    out.op = ScriptCommand::Op::Draw;
    return true;
  }
  if (op == "tick") {
    if (args.size() != 1 || !whole(args[0], out.ticks) || out.ticks < 0 || out.ticks > kMaxTicks) {
      err = "tick needs a whole number of ticks from 0 to " + std::to_string(kMaxTicks);
      return false;
    }
    out.op = ScriptCommand::Op::Tick;
    return true;
  }
  if (op == "wait") {
    double s = 0;
    // Compared before rounding: a huge S would not fit the tick count.
    if (args.size() != 1 || !real(args[0], s) || s < 0 || s * 50 > kMaxTicks + 0.5) {
      err = "wait needs a number of seconds from 0 to " + std::to_string(kMaxTicks / 50);
      return false;
    }
    out.op = ScriptCommand::Op::Tick;
    out.ticks = std::llround(s * 50);
    return true;
  }
  if (op == "tap") {
    if (args.size() != 2 || !real(args[0], out.x) || !real(args[1], out.y)) {
      err = "tap needs two numbers: X Y";
      return false;
    }
    out.op = ScriptCommand::Op::Tap;
    return true;
  }
  if (op == "drag") {
    if ((args.size() != 4 && args.size() != 5) || !real(args[0], out.x) || !real(args[1], out.y) ||
        !real(args[2], out.x2) || !real(args[3], out.y2) ||
        (args.size() == 5 && (!real(args[4], out.seconds) || out.seconds < 0 || out.seconds > 60))) {
      err = "drag needs X1 Y1 X2 Y2 and optionally the seconds it takes (0 to 60)";
      return false;
    }
    out.op = ScriptCommand::Op::Drag;
    return true;
  }
  if (op == "wheel") {
    if (args.size() != 3 || !real(args[0], out.x) || !real(args[1], out.y) || !real(args[2], out.notches) ||
        std::fabs(out.notches) > 1000) {
      err = "wheel needs X Y and a number of notches (-1000 to 1000)";
      return false;
    }
    out.op = ScriptCommand::Op::Wheel;
    return true;
  }
  if (op == "click") {
    if (args.size() != 2 && args.size() != 4) {
      err = "click needs a slot (button N, image N, text N, container N) or a list entry (LIST I), then optionally child K";
      return false;
    }
    ScriptTarget& t = out.target;
    static const std::pair<const char*, SlotArray> arrays[] = {{"button", SlotArray::Button},
                                                                {"image", SlotArray::Image},
                                                                {"text", SlotArray::Text},
                                                                {"container", SlotArray::Container}};
    bool slot = false;
    for (auto& [name, a] : arrays)
      if (args[0] == name) {
        slot = true;
        t.array = a;
      }
    if (!slot) {
      if (!identifier(args[0])) {
        err = "\"" + args[0] + "\" is neither a slot kind nor a list name";
        return false;
      }
      t.is_list = true;
      t.list = args[0];
    }
    if (!whole(args[1], t.index) || t.index < 0) {
      err = "\"" + args[1] + "\" is not an index (a whole number from 0)";
      return false;
    }
    if (args.size() == 4) {
      if (args[2] != "child" || !whole(args[3], t.child) || t.child < 0) {
        err = "after the target, only \"child K\" may follow (K a whole number from 0)";
        return false;
      }
    }
    out.op = ScriptCommand::Op::Click;
    return true;
  }
  if (op == "key") {
    if (args.size() != 1 || args[0] != "back") {
      err = "key needs the key's name: back";
      return false;
    }
    out.op = ScriptCommand::Op::Back;
    return true;
  }
  if (op == "event") {
    static const char* names[] = {"background", "foreground", "terminate"};
    for (int i = 0; i < 3; ++i)
      if (args.size() == 1 && args[0] == names[i]) {
        out.op = ScriptCommand::Op::Life;
        out.life = i;
        return true;
      }
    if (args.size() == 1 && args[0] == "close") {  // the window closed: the run ends here
      out.op = ScriptCommand::Op::Close;
      return true;
    }
    err = "event needs background, foreground, terminate or close";
    return false;
  }
  err = "unknown command \"" + op + "\" (tick, wait, tap, drag, wheel, click, key, event, shot, dump, draw)";
  return false;
}

}  // namespace lv
