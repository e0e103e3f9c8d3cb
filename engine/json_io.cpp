#include "engine/json_io.h"

#include <algorithm>

#include <cstdint>

namespace lv::json {

Shape shape(std::string_view text, int depth_limit, size_t values_limit) {
  Shape out;
  int depth = 0;
  bool in_string = false, escaped = false, any = false;
  size_t separators = 0;
  for (const char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    any = true;
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      ++separators;
      if (++depth > out.depth) out.depth = depth;
      if (out.depth > depth_limit) break;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    } else if (c == ',') {
      // Every value after the first of its list or object follows a comma.
      if (++separators >= values_limit) break;
    }
  }
  out.values = any ? separators + 1 : 0;
  return out;
}

int nesting_depth(std::string_view text, int limit) { return shape(text, limit, SIZE_MAX).depth; }

namespace {

bool within_limits(std::string_view text, std::string* err, size_t max_bytes, int max_depth, size_t max_values) {
  if (text.size() > max_bytes) {
    if (err) *err = "the text is too large (" + std::to_string(text.size()) + " bytes)";
    return false;
  }
  // The library recurses when it copies, compares or writes a value, so deep nesting is
  // refused before anything is built; so is a count of values no save reaches, which would
  // only cost memory.
  const Shape sh = shape(text, max_depth, max_values);
  if (sh.depth > max_depth) {
    if (err) *err = "the text is nested more than " + std::to_string(max_depth) + " levels deep";
    return false;
  }
  if (sh.values > max_values) {
    if (err) *err = "the text holds more than " + std::to_string(max_values) + " values";
    return false;
  }
  return true;
}

}  // namespace

std::optional<Value> parse(std::string_view text, std::string* err, size_t max_bytes, int max_depth,
                           size_t max_values) {
  if (!within_limits(text, err, max_bytes, max_depth, max_values)) return std::nullopt;
  try {
    return Value::parse(text.begin(), text.end());
  } catch (const Value::exception& e) {
    if (err) *err = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
}

std::string dump(const Ordered& v) {
  return v.dump(2, ' ', false, Ordered::error_handler_t::replace) + "\n";
}

namespace detail {

namespace {
// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF), with no byte that dump()
// escapes: such a string is written as it stands.
bool plain_text(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  auto tail = [&](int n, unsigned char lo, unsigned char hi) {
    if (end - p <= n || p[1] < lo || p[1] > hi) return false;
    for (int k = 2; k <= n; ++k)
      if (p[k] < 0x80 || p[k] > 0xBF) return false;
    p += n + 1;
    return true;
  };
  while (p < end) {
    const unsigned char c = *p;
    bool ok;
    if (c < 0x80) ok = c >= 0x20 && c != '"' && c != '\\' && (++p, true);
    else if (c >= 0xC2 && c <= 0xDF) ok = tail(1, 0x80, 0xBF);
    else if (c == 0xE0) ok = tail(2, 0xA0, 0xBF);
    else if (c == 0xED) ok = tail(2, 0x80, 0x9F);
    else if (c >= 0xE1 && c <= 0xEF) ok = tail(2, 0x80, 0xBF);
    else if (c == 0xF0) ok = tail(3, 0x90, 0xBF);
    else if (c >= 0xF1 && c <= 0xF3) ok = tail(3, 0x80, 0xBF);
    else if (c == 0xF4) ok = tail(3, 0x80, 0x8F);
    else ok = false;
    if (!ok) return false;
  }
  return true;
}
}  // namespace

void put_string(std::string& out, const std::string& s) {
  if (plain_text(s)) {
    out += '"';
    out += s;
    out += '"';
  } else {
    out += Value(s).dump(-1, ' ', false, Value::error_handler_t::replace);  // escapes and UTF-8 repair as dump() does
  }
}

std::string describe(const Value& v) {
  switch (v.type()) {
    case Value::value_t::object: return "an object";
    case Value::value_t::array: return "a list";
    case Value::value_t::string: {
      std::string s = v.get<std::string>();
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "the string " + Value(s).dump(-1, ' ', false, Value::error_handler_t::replace);
    }
    case Value::value_t::null: return "null";
    case Value::value_t::boolean: return v.get<bool>() ? "true" : "false";
    default: return v.dump(-1, ' ', false, Value::error_handler_t::replace);
  }
}

std::string describe(const jtree::Value& v) { return describe(jtree::to_json(v)); }

}  // namespace detail

}  // namespace lv::json
