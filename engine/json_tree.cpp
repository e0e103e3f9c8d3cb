/*
 * Reads JSON text into a tree of small values, copies such a tree from nlohmann::json, and copies
 * one back. Document::parse moves the text into the document and runs a Reader over it, which
 * gathers finished entries on a working stack and moves a container's share into the arena when
 * its bracket closes. The values hold bare pointers into the text and the arena, so they last only
 * until the next parse or adopt on that Document, or its end. The walks keep stacks of their own
 * instead of recursing. Object members must stay sorted by key, because lookup is a binary search.
 */
#include "engine/json_tree.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lv::jtree {

// The count is bytes for a string and entries for an array or object; the other types leave it at
// 0.
Value::Value(Type type, uint32_t n) : n_(n), type_(type) {}

Value Value::make_boolean(bool b) { Value v(Type::Boolean); v.u_.b = b; return v; }
Value Value::make_integer(int64_t i) { Value v(Type::Integer); v.u_.i = i; return v; }
Value Value::make_unsigned(uint64_t u) { Value v(Type::Unsigned); v.u_.u = u; return v; }
Value Value::make_float(double d) { Value v(Type::Float); v.u_.d = d; return v; }
// Here and in the two factories below only the pointer is kept, so what it points at must outlive
// the value. The length must fit 32 bits, which parse() ensures for the Reader by refusing longer
// texts.
Value Value::make_string(const char* s, size_t n) { Value v(Type::String, static_cast<uint32_t>(n)); v.u_.s = s; return v; }
Value Value::make_array(const Value* items, size_t n) { Value v(Type::Array, static_cast<uint32_t>(n)); v.u_.items = items; return v; }
Value Value::make_object(const Member* members, size_t n) { Value v(Type::Object, static_cast<uint32_t>(n)); v.u_.members = members; return v; }

const Value* Value::find(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  // Needs members sorted by key, which close() does itself and adopt() gets from nlohmann's
  // iteration order. The search stops at the first key not below the one sought: with members "a"
  // and "c", looking for "b" lands on "c", and the equality test below turns that into null.
  const Member* it = std::lower_bound(begin(), end(), key, [](const Member& m, std::string_view k) { return m.key < k; });
  return it != end() && it->key == key ? &it->value : nullptr;
}

namespace {

// The number in [from, to) (already checked to be JSON's syntax), or false when out of range.
bool to_double(const char* from, const char* to, double& d) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  // This library has no from_chars for double: strtod over a bounded copy (the program never
  // changes the C locale, so '.' is the point).
  char buf[64];
  std::string big;
  const size_t n = static_cast<size_t>(to - from);
  char* text = buf;
  // strtod needs a terminating zero, so 63 characters are the most that fit in buf.
  if (n >= sizeof buf) {
    big.assign(from, n);
    text = big.data();
  } else {
    std::memcpy(buf, from, n);
    buf[n] = 0;
  }
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an older ERANGE would
  // otherwise make a good number fail.
  errno = 0;
  d = std::strtod(text, &end);
  return end == text + n && errno != ERANGE;
#else
  const auto r = std::from_chars(from, to, d);
  return r.ec == std::errc() && r.ptr == to;
#endif
}

// Texts over 4 GiB or containers of more entries than a count holds are not for this reader.
constexpr size_t kMaxCount = UINT32_MAX;

// Serves a single read(): the position, the separator count and the stacks are not reset. After a
// false return the value being built is meaningless and the caller drops it.
class Reader {
 public:
  Reader(const std::string& text, Arena& arena, const Limits& limits)
      : p_(text.data()), end_(text.data() + text.size()), arena_(arena), limits_(limits) {
    entries_.reserve(256);
  }

  // The outer loop reads one value or opens a container; the inner loop files a finished value and
  // closes containers. For {"a":[1,2]}, '{' is opened and key "a" read, '[' is opened remembering
  // "a", and 1 and 2 are pushed. ']' packs them into an array, drops them from entries_ and
  // restores "a", so the array is pushed as member "a" before '}' packs the object.
  bool read(Value& root) {
    if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;  // a byte-order mark
    std::string_view key;  // the key of the value being read, inside an object
    while (true) {
      // A value.
      space();
      if (p_ == end_) return false;
      Value v;
      const char c = *p_;
      if (c == '{' || c == '[') {
        ++p_;
        open_.push_back({c == '{', entries_.size(), key});
        ++separators_;
        // The container just opened counts: a depth of 1 allows [1] but not [[1]].
        if (open_.size() > limits_.depth) return false;
        space();
        if (p_ != end_ && *p_ == (c == '{' ? '}' : ']')) {
          ++p_;
          if (!close(v, key)) return false;
        } else {
          if (c == '{' && !member_key(key)) return false;
          // Array elements carry an empty key; without this they would inherit the array's own.
          if (c == '[') key = {};
          continue;
        }
      } else if (!scalar(v)) {
        return false;
      }
      // The value is whole: it ends its container for as long as one closes after it.
      while (true) {
        if (open_.empty()) {
          root = v;
          space();
          // Only white space may follow the root. The values number separators_ + 1, so [1,2],
          // with one bracket and one comma, counts as 3 and passes a limit of 3 but not of 2.
          return p_ == end_ && separators_ < limits_.values;
        }
        entries_.push_back({key, v});
        space();
        if (p_ == end_) return false;
        const bool object = open_.back().object;
        if (*p_ == ',') {
          ++p_;
          if (++separators_ >= limits_.values) return false;
          if (object && !member_key(key)) return false;
          if (!object) key = {};
          // Back to the outer loop, which demands a value, so the trailing comma in [1,] fails
          // there; in an object member_key() has already refused it.
          break;
        }
        if (*p_ != (object ? '}' : ']')) return false;
        ++p_;
        if (!close(v, key)) return false;
      }
    }
  }

 private:
  struct Open {
    bool object;
    // An index rather than a pointer, since entries_ may reallocate as it grows.
    size_t first;          // its first entry in entries_
    std::string_view key;  // its own key in the container around it
  };

  const char* p_;
  const char* end_;
  Arena& arena_;
  const Limits limits_;
  size_t separators_ = 0;  // brackets opened and commas, as the limits count them
  std::vector<Open> open_;
  std::vector<Member> entries_;  // the entries of every open container, innermost last

  void space() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // After '{' or ',' in an object: "key" and ':'.
  bool member_key(std::string_view& key) {
    space();
    if (p_ == end_ || *p_ != '"') return false;
    ++p_;
    Value k;
    if (!string(k)) return false;
    // The view points into the text or the arena, not into the local k, so it outlives this call.
    key = k.string();
    space();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    return true;
  }

  // Ends the innermost container: its entries move into the arena, an object's sorted by key.
  bool close(Value& v, std::string_view& key) {
    const Open o = open_.back();
    open_.pop_back();
    const size_t n = entries_.size() - o.first;
    // Must hold before the count is narrowed to 32 bits in the value.
    if (n > kMaxCount) return false;
    Member* from = entries_.data() + o.first;
    if (o.object) {
      std::sort(from, from + n, [](const Member& a, const Member& b) { return a.key < b.key; });
      for (size_t i = 1; i < n; ++i)
        if (from[i].key == from[i - 1].key) return false;
      // Room for at least one entry is requested, so an empty container never asks for zero bytes.
      auto* members = static_cast<Member*>(arena_.allocate(sizeof(Member) * std::max<size_t>(n, 1), alignof(Member)));
      std::uninitialized_copy(from, from + n, members);
      v = Value::make_object(members, n);
    } else {
      auto* items = static_cast<Value*>(arena_.allocate(sizeof(Value) * std::max<size_t>(n, 1), alignof(Value)));
      for (size_t i = 0; i < n; ++i) new (items + i) Value(from[i].value);
      v = Value::make_array(items, n);
    }
    // Drops this container's entries, now copied, leaving those of the containers around it. The
    // container itself is then pushed by read() under the key restored here.
    entries_.resize(o.first);
    key = o.key;
    return true;
  }

  // Matches only the word itself: in "truex" the x is left for read(), which refuses it as neither
  // a comma, a closing bracket nor the end.
  bool literal(const char* word, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }

  bool scalar(Value& v) {
    switch (*p_) {
      case '"':
        ++p_;
        return string(v);
      case 't':
        v = Value::make_boolean(true);
        return literal("true", 4);
      case 'f':
        v = Value::make_boolean(false);
        return literal("false", 5);
      case 'n':
        v = Value::make_null();
        return literal("null", 4);
      default:
        // Any other character comes here too, and number() refuses it for want of a digit.
        return number(v);
    }
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  bool number(Value& v) {
    const char* start = p_;
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_ || !digit(*p_)) return false;
    // A leading zero stands alone. For 01 the number ends after the 0, and read() then refuses the
    // 1.
    if (*p_ == '0') ++p_;
    else
      while (p_ != end_ && digit(*p_)) ++p_;
    bool whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    if (whole) {
      // The range is that of int64_t: 9223372036854775807 is read, 9223372036854775808 makes the
      // whole read fail. Non-negative integers become Integer here, whereas adopt() keeps
      // nlohmann's unsigned type as Unsigned.
      int64_t i = 0;
      const auto r = std::from_chars(start, p_, i);
      if (r.ec != std::errc() || r.ptr != p_) return false;  // beyond 64 bits: nlohmann's parser decides
      v = Value::make_integer(i);
      return true;
    }
    // A fraction or exponent always gives a Float, even for a whole amount: 1e2 is 100.0, not the
    // integer 100.
    double d = 0;
    if (!to_double(start, p_, d) || !std::isfinite(d)) return false;
    v = Value::make_float(d);
    return true;
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Length of the well-formed UTF-8 sequence at p (a lead byte of 0x80 or more), or 0.
  size_t utf8(const unsigned char* p, size_t left) const {
    const unsigned char c = p[0];
    size_t n;
    // The narrower bounds shut out overlong forms (after E0 and F0), surrogates (after ED) and
    // code points above U+10FFFF (after F4). ED A0 80 would be U+D800, but A0 is above 9F, so it
    // gives 0.
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) n = 3;
    else if (c == 0xED) n = 3, hi = 0x9F;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return 0;
    // The length is tested first, so no byte past the end of the text is read.
    if (left < n || p[1] < lo || p[1] > hi) return 0;
    for (size_t i = 2; i < n; ++i)
      if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return n;
  }

  // After the opening quote.
  bool string(Value& v) {
    const char* start = p_;
    // Plain strings, the most of them, stay in the text.
    while (p_ != end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        v = Value::make_string(start, static_cast<size_t>(p_ - start));
        ++p_;
        return true;
      }
      if (c == '\\' || c < 0x20) break;
      if (c < 0x80) {
        ++p_;
        continue;
      }
      const size_t n = utf8(reinterpret_cast<const unsigned char*>(p_), static_cast<size_t>(end_ - p_));
      if (!n) return false;
      p_ += n;
    }
    // The loop also stops at a raw control character or the end of the text; both are errors, and
    // only a backslash goes on.
    if (p_ == end_ || *p_ != '\\') return false;
    // With escapes: unescaped into the arena, never longer than the text it came from.
    const char* far = p_;
    while (far != end_ && *far != '"') far += (*far == '\\' && far + 1 != end_) ? 2 : 1;
    // The scan steps over escaped pairs, so \" does not pass for the closing quote. Finding the
    // real one bounds the output, and an unterminated string fails before anything is allocated.
    if (far == end_) return false;
    auto* out = static_cast<char*>(arena_.allocate(static_cast<size_t>(far - start), 1));
    // The part before the first backslash has already been checked and is copied as it stands.
    size_t n = static_cast<size_t>(p_ - start);
    std::memcpy(out, start, n);
    while (p_ != end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        v = Value::make_string(out, n);
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const size_t len = utf8(reinterpret_cast<const unsigned char*>(p_), static_cast<size_t>(end_ - p_));
        if (!len) return false;
        std::memcpy(out + n, p_, len);
        n += len;
        p_ += len;
        continue;
      }
      if (c != '\\') {
        out[n++] = *p_++;
        continue;
      }
      if (++p_ == end_) return false;
      switch (*p_++) {
        case '"': out[n++] = '"'; break;
        case '\\': out[n++] = '\\'; break;
        case '/': out[n++] = '/'; break;
        case 'b': out[n++] = '\b'; break;
        case 'f': out[n++] = '\f'; break;
        case 'n': out[n++] = '\n'; break;
        case 'r': out[n++] = '\r'; break;
        case 't': out[n++] = '\t'; break;
        case 'u': {
          // All four digits must be present before p_[i] is read.
          if (end_ - p_ < 4) return false;
          int cp = 0;
          for (int i = 0; i < 4; ++i) {
            const int h = hex(p_[i]);
            if (h < 0) return false;
            cp = cp * 16 + h;
          }
          p_ += 4;
          if (cp >= 0xD800 && cp <= 0xDFFF) return false;  // surrogate pairs: nlohmann's parser decides
          // "\uXXXX" is six bytes of text; its UTF-8 is at most three.
          if (cp < 0x80) {
            out[n++] = static_cast<char>(cp);
          } else if (cp < 0x800) {
            out[n++] = static_cast<char>(0xC0 | (cp >> 6));
            out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
          } else {
            out[n++] = static_cast<char>(0xE0 | (cp >> 12));
            out[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
          }
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
};

}  // namespace

Document::Document() = default;

bool Document::parse(std::string text, const Limits& limits) {
  // The old root points into the arena and the text, so it is reset before either is replaced.
  arena_.release();
  root_ = Value();
  if (text.size() > kMaxCount) return false;
  // The text must be in its final place before reading, because plain strings will point into it.
  // A text the Reader refuses stays here, with the root left null.
  text_ = std::move(text);
  Reader reader(text_, arena_, limits);
  Value root;
  if (!reader.read(root)) {
    arena_.release();
    return false;
  }
  root_ = root;
  return true;
}

void Document::adopt(const nlohmann::json& j) {
  arena_.release();
  text_.clear();
  // Depth first with a stack of its own, so a deeply nested document cannot exhaust the call stack.
  struct Todo {
    const nlohmann::json* from;
    Value* into;
  };
  std::vector<Todo> todo{{&j, &root_}};
  // Strings are copied into the arena, so nothing in the document refers to j once adopt()
  // returns.
  auto text = [&](const std::string& s) {
    auto* out = static_cast<char*>(arena_.allocate(std::max<size_t>(s.size(), 1), 1));
    std::memcpy(out, s.data(), s.size());
    return std::string_view(out, s.size());
  };
  while (!todo.empty()) {
    const Todo t = todo.back();
    todo.pop_back();
    const nlohmann::json& from = *t.from;
    switch (from.type()) {
      case nlohmann::json::value_t::boolean: *t.into = Value::make_boolean(from.get<bool>()); break;
      case nlohmann::json::value_t::number_integer: *t.into = Value::make_integer(from.get<int64_t>()); break;
      case nlohmann::json::value_t::number_unsigned: *t.into = Value::make_unsigned(from.get<uint64_t>()); break;
      case nlohmann::json::value_t::number_float: *t.into = Value::make_float(from.get<double>()); break;
      case nlohmann::json::value_t::string: {
        const std::string_view s = text(from.get_ref<const std::string&>());
        *t.into = Value::make_string(s.data(), s.size());
        break;
      }
      case nlohmann::json::value_t::array: {
        const size_t n = from.size();
        auto* items = static_cast<Value*>(arena_.allocate(sizeof(Value) * std::max<size_t>(n, 1), alignof(Value)));
        for (size_t i = 0; i < n; ++i) {
          // Each slot starts as null and is filled when its entry comes off the stack. The array
          // can be published before that, since the slots do not move and the order of filling
          // does not matter.
          new (items + i) Value();
          todo.push_back({&from[i], items + i});
        }
        *t.into = Value::make_array(items, n);
        break;
      }
      case nlohmann::json::value_t::object: {
        const size_t n = from.size();
        auto* members = static_cast<Member*>(arena_.allocate(sizeof(Member) * std::max<size_t>(n, 1), alignof(Member)));
        size_t i = 0;
        // nlohmann::json iterates its objects in key order, which find() depends on; no sort is
        // done here.
        for (auto it = from.begin(); it != from.end(); ++it, ++i) {
          new (members + i) Member{text(it.key()), Value()};
          todo.push_back({&it.value(), &members[i].value});
        }
        *t.into = Value::make_object(members, n);
        break;
      }
      default: *t.into = Value(); break;  // null, and binary, which JSON text never holds
    }
  }
}

nlohmann::json to_json(const Value& v) {
  nlohmann::json out;
  struct Todo {
    const Value* from;
    nlohmann::json* into;
  };
  std::vector<Todo> todo{{&v, &out}};
  while (!todo.empty()) {
    const Todo t = todo.back();
    todo.pop_back();
    const Value& from = *t.from;
    nlohmann::json& into = *t.into;
    switch (from.type()) {
      case Value::Type::Null: into = nullptr; break;
      case Value::Type::Boolean: into = from.boolean(); break;
      case Value::Type::Integer: into = static_cast<int64_t>(from.integer()); break;
      // integer() returns a long long, and the cast back restores the value: 2^64 - 1 passes
      // through as -1 and comes out unchanged.
      case Value::Type::Unsigned: into = static_cast<uint64_t>(from.integer()); break;
      case Value::Type::Float: into = from.number(); break;
      case Value::Type::String: into = std::string(from.string()); break;
      case Value::Type::Array: {
        into = nlohmann::json::array();
        auto& items = into.get_ref<nlohmann::json::array_t&>();
        items.resize(from.size());  // sized first: the places handed out below stay put
        for (size_t i = 0; i < from.size(); ++i) todo.push_back({&from[i], &items[i]});
        break;
      }
      case Value::Type::Object:
        into = nlohmann::json::object();
        // The object is a std::map, whose elements stay put as others are inserted, so the
        // pointers already on the stack remain valid.
        for (const Member& m : from) todo.push_back({&m.value, &into[std::string(m.key)]});
        break;
    }
  }
  return out;
}

}  // namespace lv::jtree
