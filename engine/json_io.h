#pragma once
// Defensive JSON for plain records. A record declares its fields once, as a Schema of
// (name, member) pairs, and gets both the writer and the reader:
//
//   template <> struct lv::json::Schema<wupin> {
//     static constexpr std::tuple fields{lv::json::field("wid", &wupin::wid),
//                                        lv::json::field("count", &wupin::count)};
//   };
//
// Writing gives pretty-printed UTF-8 with the keys in declaration order and every field present.
// Reading never trusts the text: size and nesting depth are capped before the parser sees it,
// every value's type and range is checked here (the library would silently wrap 1e40 into an
// int). A missing key keeps the field's default, an unknown key is ignored, null stands for an
// absent string or list, and a fixed-length array of the wrong length keeps the elements that fit
// (noted as a repair). Wrong types and out-of-range numbers are reported as errors; the caller
// decides what to do with a record that has them.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json_tree.h"

namespace lv::json {

using Value = nlohmann::json;            // the library's document: what the compact reader leaves to it
using Ordered = nlohmann::ordered_json;  // a document in declaration order: backups and small files

// Far above any file that play writes (the largest, a full emblem bag, is a few megabytes and a
// million values at most); a text past either is refused before anything is built from it.
inline constexpr size_t kMaxBytes = 64u << 20;
inline constexpr size_t kMaxValues = 1'500'000;
inline constexpr int kMaxDepth = 64;

// What reading found wrong, each entry naming the value's path ("ditu_sz[2].level: ...").
// Only the first kKept of each are held; the rest are counted.
struct Issues {
  static constexpr size_t kKept = 100;
  std::vector<std::string> errors;   // values that could not be taken
  std::vector<std::string> repairs;  // values taken after a fix
  size_t more_errors = 0, more_repairs = 0;
  bool ok() const { return errors.empty(); }
  void error(std::string e) { errors.size() < kKept ? errors.push_back(std::move(e)) : void(++more_errors); }
  void repair(std::string r) { repairs.size() < kKept ? repairs.push_back(std::move(r)) : void(++more_repairs); }
};

// Parses `text`; nullopt with `err` when it is too large, holds more than `max_values` values,
// is nested deeper than `max_depth` or is not valid JSON.
std::optional<Value> parse(std::string_view text, std::string* err, size_t max_bytes = kMaxBytes,
                           int max_depth = kMaxDepth, size_t max_values = kMaxValues);
// Pretty-printed (two-space indent), UTF-8 written directly, ending in a newline.
std::string dump(const Ordered& v);

// The shape of a text, found without parsing it: the longest run of nested arrays/objects and
// (about) how many values it holds, strings skipped. Stops counting once past either limit.
struct Shape {
  int depth = 0;
  size_t values = 0;
};
Shape shape(std::string_view text, int depth_limit, size_t values_limit);
int nesting_depth(std::string_view text, int limit);

template <class R, class M>
struct Field {
  const char* name;
  M R::*member;
};
template <class R, class M>
constexpr Field<R, M> field(const char* name, M R::*member) {
  return {name, member};
}

// Specialise with `static constexpr std::tuple fields{field(...), ...};`.
template <class R>
struct Schema;

template <class R>
concept Record = requires { Schema<R>::fields; };

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};
template <class T>
struct is_array : std::false_type {};
template <class T, size_t N>
struct is_array<std::array<T, N>> : std::true_type {};

// ---- Writing ------------------------------------------------------------------------------
// Straight from the record into the text, byte for byte what dump() makes of the same values:
// a save costs no document of its own.

namespace detail {
void put_string(std::string& out, const std::string& s);
template <class I>
void put_integer(std::string& out, I v) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
inline void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth) * 2, ' '); }

template <class T>
void put(std::string& out, const T& v, int depth) {
  if constexpr (Record<T>) {
    out += "{\n";
    bool first = true;
    std::apply(
        [&](const auto&... f) {
          ((out += first ? "" : ",\n", first = false, indent(out, depth + 1), put_string(out, f.name), out += ": ",
            put(out, v.*(f.member), depth + 1)),
           ...);
        },
        Schema<T>::fields);
    out += '\n';
    indent(out, depth);
    out += '}';
  } else if constexpr (is_vector<T>::value || is_array<T>::value) {
    if (v.empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    bool first = true;
    for (const auto& e : v) {
      if (!first) out += ",\n";
      first = false;
      indent(out, depth + 1);
      put(out, e, depth + 1);
    }
    out += '\n';
    indent(out, depth);
    out += ']';
  } else if constexpr (std::is_same_v<T, std::string>) {
    put_string(out, v);
  } else {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "unsupported field type");
    put_integer(out, v);
  }
}
}  // namespace detail

// A record as a document, for files that hold several (the backups).
template <class T>
Ordered to_json(const T& v) {
  if constexpr (Record<T>) {
    Ordered o = Ordered::object();
    std::apply([&](const auto&... f) { ((o[f.name] = to_json(v.*(f.member))), ...); }, Schema<T>::fields);
    return o;
  } else if constexpr (is_vector<T>::value || is_array<T>::value) {
    Ordered a = Ordered::array();
    for (const auto& e : v) a.push_back(to_json(e));
    return a;
  } else {
    return Ordered(v);
  }
}

// Pretty-printed (two-space indent), keys in declaration order, UTF-8 written directly (invalid
// sequences replaced), ending in a newline: what dump() writes.
template <class T>
std::string write(const T& rec) {
  std::string out;
  out.reserve(4096);
  detail::put(out, rec, 0);
  out += '\n';
  return out;
}

// ---- Reading ------------------------------------------------------------------------------

// Where a value sits in the record, for messages ("ditu_sz[2].level"): links to the place it lies
// in, spelled out only when a message is made.
class Path {
 public:
  Path(const char* text) : text_(text) {}
  Path(const std::string& text) : text_(text.c_str()) {}
  Path field(const char* name) const { return Path(this, name, 0); }
  Path item(size_t index) const { return Path(this, nullptr, index); }

  bool empty() const { return !up_ && !*text_; }
  std::string str() const {
    std::string out;
    append_to(out);
    return out;
  }

 private:
  Path(const Path* up, const char* name, size_t index) : up_(up), text_(name), index_(index) {}
  void append_to(std::string& out) const {
    if (!up_) {
      out += text_;
      return;
    }
    up_->append_to(out);
    if (!text_) {
      out += '[' + std::to_string(index_) + ']';
      return;
    }
    if (!up_->empty()) out += '.';
    out += text_;
  }

  const Path* up_ = nullptr;
  const char* text_;  // the whole path at the top; a field's name; null for a list's item
  size_t index_ = 0;
};

namespace detail {

std::string describe(const Value& v);  // short rendering of a bad value for messages
std::string describe(const jtree::Value& v);

// The two documents a record is read from, the compact tree (most saves) and nlohmann's (what
// the compact reader leaves to it, and backups), are read through these.
inline const Value* member(const Value& j, const char* name) {
  const auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}
inline const jtree::Value* member(const jtree::Value& j, const char* name) { return j.find(name); }
inline std::string text_of(const Value& j) { return j.get<std::string>(); }
inline std::string text_of(const jtree::Value& j) { return std::string(j.string()); }

struct Number {
  enum Kind { None, Unsigned, Signed, Float } kind = None;
  uint64_t u = 0;
  int64_t i = 0;
  double d = 0;
};
inline Number number_of(const Value& j) {
  if (j.is_number_unsigned()) return {.kind = Number::Unsigned, .u = j.get<uint64_t>()};
  if (j.is_number_integer()) return {.kind = Number::Signed, .i = j.get<int64_t>()};
  if (j.is_number_float()) return {.kind = Number::Float, .d = j.get<double>()};
  return {};
}
inline Number number_of(const jtree::Value& j) {
  using T = jtree::Value::Type;
  switch (j.type()) {
    case T::Unsigned: return {.kind = Number::Unsigned, .u = static_cast<uint64_t>(j.integer())};
    case T::Integer: return {.kind = Number::Signed, .i = j.integer()};
    case T::Float: return {.kind = Number::Float, .d = j.number()};
    default: return {};
  }
}

template <class I, class J>
bool read_integer(const J& j, I& out, Issues& is, const Path& path) {
  constexpr auto lo = std::numeric_limits<I>::min();
  constexpr auto hi = std::numeric_limits<I>::max();
  const char* type_name = sizeof(I) == 8 ? "a 64-bit integer" : "a 32-bit integer";
  bool in_range = false;
  const Number n = number_of(j);
  if (n.kind == Number::Unsigned) {
    in_range = n.u <= static_cast<uint64_t>(hi);
    if (in_range) out = static_cast<I>(n.u);
  } else if (n.kind == Number::Signed) {
    in_range = n.i >= lo && n.i <= hi;
    if (in_range) out = static_cast<I>(n.i);
  } else if (n.kind == Number::Float && n.d == std::trunc(n.d)) {
    // Whole numbers written with an exponent ("1e3") or a zero fraction are accepted.
    in_range = n.d >= static_cast<double>(lo) && n.d < -static_cast<double>(lo);
    if (in_range) out = static_cast<I>(n.d);
  } else {
    is.error(path.str() + ": expected " + type_name + ", found " + describe(j));
    return false;
  }
  if (!in_range) is.error(path.str() + ": " + describe(j) + " is out of range for " + type_name);
  return in_range;
}

}  // namespace detail

// `J`: nlohmann::json or the compact tree (engine/json_tree.h).
template <class T, class J>
void from_json(const J& j, T& out, Issues& is, const Path& path) {
  if constexpr (Record<T>) {
    if (!j.is_object()) {
      is.error((path.empty() ? std::string("the file") : path.str()) + ": expected an object, found " +
               detail::describe(j));
      return;
    }
    std::apply(
        [&](const auto&... f) {
          (
              [&] {
                if (const J* m = detail::member(j, f.name)) from_json(*m, out.*(f.member), is, path.field(f.name));
              }(),
              ...);
        },
        Schema<T>::fields);
  } else if constexpr (is_vector<T>::value) {
    if (j.is_null()) {
      out.clear();
      return;
    }
    if (!j.is_array()) {
      is.error(path.str() + ": expected a list, found " + detail::describe(j));
      return;
    }
    T v;
    v.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      v.emplace_back();
      from_json(j[i], v.back(), is, path.item(i));
    }
    out = std::move(v);
  } else if constexpr (is_array<T>::value) {
    if (j.is_null()) return;
    if (!j.is_array()) {
      is.error(path.str() + ": expected a list, found " + detail::describe(j));
      return;
    }
    const size_t n = std::tuple_size_v<T>;
    if (j.size() != n)
      is.repair(path.str() + ": holds " + std::to_string(j.size()) + " values instead of " + std::to_string(n) +
                "; the missing ones keep their defaults, extra ones are dropped");
    for (size_t i = 0; i < n && i < j.size(); ++i) from_json(j[i], out[i], is, path.item(i));
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string())
      out = detail::text_of(j);
    else if (j.is_null())
      out.clear();
    else
      is.error(path.str() + ": expected a string, found " + detail::describe(j));
  } else {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "unsupported field type");
    detail::read_integer(j, out, is, path);
  }
}

// Reads a whole record from text. nullopt with `err` when the text cannot be parsed at all;
// otherwise the record, with every problem in `is`.
template <class T>
std::optional<T> read(std::string_view text, Issues& is, std::string* err,
                      size_t max_bytes = kMaxBytes, size_t max_values = kMaxValues) {
  T rec{};
  // The compact reader takes nearly every save, keeping to the limits as it goes; parse()
  // checks them again for whatever it leaves, reads that with nlohmann's parser, and says what
  // is wrong with a text past the limits or no JSON.
  jtree::Document doc;
  if (text.size() <= max_bytes && doc.parse(std::string(text), {.depth = kMaxDepth, .values = max_values})) {
    from_json(doc.root(), rec, is, "");
    return rec;
  }
  auto v = parse(text, err, max_bytes, kMaxDepth, max_values);
  if (!v) return std::nullopt;
  from_json(*v, rec, is, "");
  return rec;
}

}  // namespace lv::json
