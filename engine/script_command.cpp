#include "engine/script_command.h"

#include "engine/host.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

namespace lv {

namespace {

// One command waits an hour of play at most; longer runs are more lines, and a typo of a few
// digits cannot stall a run for days.
constexpr int64_t kMaxTicks = int64_t{kTicksPerSecond} * 60 * 60;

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

// One line split up: the operation's name, the words after it, the text after it (for a file
// name with spaces), and the slot names the game handed in.
struct Line {
  std::string op;
  std::vector<std::string> args;
  std::string rest;
  std::span<const SlotName> names;
};

// Each operation reads its words into the command, or returns what is wrong with them.
using Reader = std::string (*)(const Line&, ScriptCommand&);

std::string file_op(const Line& l, ScriptCommand& out, ScriptCommand::Op op) {
  if (l.rest.empty()) return l.op + " needs a file name";
  out.op = op;
  out.file = l.rest;
  return {};
}

std::string read_shot(const Line& l, ScriptCommand& out) { return file_op(l, out, ScriptCommand::Op::Shot); }
std::string read_dump(const Line& l, ScriptCommand& out) { return file_op(l, out, ScriptCommand::Op::Dump); }

std::string read_draw(const Line& l, ScriptCommand& out) {
  if (!l.args.empty()) return "draw takes nothing after it";
  out.op = ScriptCommand::Op::Draw;
  return {};
}

std::string read_tick(const Line& l, ScriptCommand& out) {
  if (l.args.size() != 1 || !whole(l.args[0], out.ticks) || out.ticks < 0 || out.ticks > kMaxTicks)
    return "tick needs a whole number of ticks from 0 to " + std::to_string(kMaxTicks);
  out.op = ScriptCommand::Op::Tick;
  return {};
}

std::string read_wait(const Line& l, ScriptCommand& out) {
  double s = 0;
  // Compared before rounding: a huge S would not fit the tick count.
  if (l.args.size() != 1 || !real(l.args[0], s) || s < 0 || s * kTicksPerSecond > kMaxTicks + 0.5)
    return "wait needs a number of seconds from 0 to " + std::to_string(kMaxTicks / kTicksPerSecond);
  out.op = ScriptCommand::Op::Tick;
  out.ticks = std::llround(s * kTicksPerSecond);
  return {};
}

std::string read_tap(const Line& l, ScriptCommand& out) {
  if (l.args.size() != 2 || !real(l.args[0], out.x) || !real(l.args[1], out.y)) return "tap needs two numbers: X Y";
  out.op = ScriptCommand::Op::Tap;
  return {};
}

std::string read_drag(const Line& l, ScriptCommand& out) {
  const auto& a = l.args;
  if ((a.size() != 4 && a.size() != 5) || !real(a[0], out.x) || !real(a[1], out.y) || !real(a[2], out.x2) ||
      !real(a[3], out.y2) || (a.size() == 5 && (!real(a[4], out.seconds) || out.seconds < 0 || out.seconds > 60)))
    return "drag needs X1 Y1 X2 Y2 and optionally the seconds it takes (0 to 60)";
  out.op = ScriptCommand::Op::Drag;
  return {};
}

std::string read_wheel(const Line& l, ScriptCommand& out) {
  const auto& a = l.args;
  if (a.size() != 3 || !real(a[0], out.x) || !real(a[1], out.y) || !real(a[2], out.notches) ||
      std::fabs(out.notches) > 1000)
    return "wheel needs X Y and a number of notches (-1000 to 1000)";
  out.op = ScriptCommand::Op::Wheel;
  return {};
}

constexpr std::pair<const char*, SlotArray> kArrays[] = {
    {"button", SlotArray::Button}, {"image", SlotArray::Image}, {"text", SlotArray::Text}, {"container", SlotArray::Container}};

std::string read_click(const Line& l, ScriptCommand& out) {
  const auto& a = l.args;
  if (a.size() != 2 && a.size() != 4)
    return "click needs a slot (button N, image N, text N, container N, N or the slot's name) or a list entry "
           "(LIST I), then optionally child K";
  ScriptTarget& t = out.target;
  bool slot = false;
  for (auto& [name, array] : kArrays)
    if (a[0] == name) {
      slot = true;
      t.array = array;
    }
  if (!slot) {
    if (!identifier(a[0])) return "\"" + a[0] + "\" is neither a slot kind nor a list name";
    t.is_list = true;
    t.list = a[0];
  }
  if (!whole(a[1], t.index) || t.index < 0) {
    // A slot may be named as the game names it: `click button fight`.
    const SlotName* named = nullptr;
    if (slot)
      for (const SlotName& n : l.names)
        if (n.array == t.array && a[1] == n.name) named = &n;
    if (!named)
      return "\"" + a[1] + "\" is not an index (a whole number from 0)" +
             (slot ? std::string(" nor the name of ") + (t.array == SlotArray::Image ? "an " : "a ") +
                         slot_array_name(t.array) + " slot"
                   : "");
    t.index = named->n;
  }
  if (a.size() == 4 && (a[2] != "child" || !whole(a[3], t.child) || t.child < 0))
    return "after the target, only \"child K\" may follow (K a whole number from 0)";
  out.op = ScriptCommand::Op::Click;
  return {};
}

std::string read_key(const Line& l, ScriptCommand& out) {
  if (l.args.size() != 1 || l.args[0] != "back") return "key needs the key's name: back";
  out.op = ScriptCommand::Op::Back;
  return {};
}

std::string read_event(const Line& l, ScriptCommand& out) {
  static const char* names[] = {"background", "foreground", "terminate"};
  for (int i = 0; i < 3; ++i)
    if (l.args.size() == 1 && l.args[0] == names[i]) {
      out.op = ScriptCommand::Op::Life;
      out.life = i;
      return {};
    }
  if (l.args.size() == 1 && l.args[0] == "close") {  // the window closed: the run ends here
    out.op = ScriptCommand::Op::Close;
    return {};
  }
  return "event needs background, foreground, terminate or close";
}

// The grammar: one row per operation.
constexpr std::pair<const char*, Reader> kOperations[] = {
    {"tick", read_tick}, {"wait", read_wait},   {"tap", read_tap},   {"drag", read_drag},
    {"wheel", read_wheel}, {"click", read_click}, {"key", read_key},   {"event", read_event},
    {"shot", read_shot}, {"dump", read_dump},   {"draw", read_draw},
};

}  // namespace

const char* slot_array_name(SlotArray a) {
  for (auto& [name, array] : kArrays)
    if (array == a) return name;
  return "?";
}

bool parse_script_line(const std::string& raw, ScriptCommand& out, std::string& err, std::span<const SlotName> names) {
  out = {};
  const std::string text = trim(uncommented(raw));
  if (text.empty()) return true;
  Line line;
  line.names = names;
  std::istringstream in(text);
  in >> line.op;
  for (std::string a; in >> a;) line.args.push_back(a);
  line.rest = trim(text.substr(line.op.size()));
  for (auto& [name, read] : kOperations)
    if (line.op == name) {
      err = read(line, out);
      if (err.empty()) return true;
      out = {};
      return false;
    }
  err = "unknown command \"" + line.op + "\" (";
  for (auto& [name, read] : kOperations) err += std::string(name) + (&name == &kOperations[std::size(kOperations) - 1].first ? ")" : ", ");
  return false;
}

}  // namespace lv
