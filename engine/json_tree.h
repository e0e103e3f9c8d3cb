#pragma once
// A compact, read-only JSON document for data read whole: the scene files, and nearly every save
// the records' reader takes (engine/json_io.h). Values live in one arena and strings without
// escapes point into the text, so reading costs a few allocations instead of one or more per
// value. Objects keep their members sorted by key, in the same order as nlohmann::json, so code
// walking either sees the same order.
//
// The reader takes only plain, well-formed JSON; anything else (a syntax error, a repeated key,
// a byte-order mark, a surrogate escape, an integer beyond 64 bits) is left to nlohmann's parser,
// whose messages callers report and whose document can be taken over with adopt().

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/arena.h"

namespace lv::jtree {

struct Member;

class Value {
 public:
  Value() = default;
  enum class Type : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Boolean; }
  bool is_number() const { return type_ == Type::Integer || type_ == Type::Unsigned || type_ == Type::Float; }
  bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  bool boolean() const { return u_.b; }
  // Numbers read as nlohmann::json's get<double>() and get<long long>() read them.
  double number() const {
    return type_ == Type::Float ? u_.d : type_ == Type::Unsigned ? static_cast<double>(u_.u) : static_cast<double>(u_.i);
  }
  long long integer() const {
    return type_ == Type::Float ? static_cast<long long>(u_.d) : type_ == Type::Unsigned ? static_cast<long long>(u_.u) : u_.i;
  }
  std::string_view string() const { return {u_.s, n_}; }

  // Arrays and objects: their entries.
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const Value& operator[](size_t i) const { return u_.items[i]; }
  const Member* begin() const { return u_.members; }
  const Member* end() const;
  const Value* find(std::string_view key) const;  // an object's member, or null
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  static Value make_null() { return {}; }
  static Value make_boolean(bool b);
  static Value make_integer(int64_t i);
  static Value make_unsigned(uint64_t u);
  static Value make_float(double d);
  static Value make_string(const char* s, size_t n);
  static Value make_array(const Value* items, size_t n);
  static Value make_object(const Member* members, size_t n);

 private:
  explicit Value(Type type, uint32_t n = 0);

  union {
    bool b;
    int64_t i;
    uint64_t u;
    double d;
    const char* s;
    const Value* items;
    const Member* members;
  } u_{};
  uint32_t n_ = 0;
  Type type_ = Type::Null;
};

struct Member {
  std::string_view key;
  Value value;
};

inline const Member* Value::end() const { return u_.members + n_; }

// Bounds on a text's shape, counted as lv::json::shape() counts them: nesting of arrays and
// objects, and values as one more than the brackets that open them and the commas between them.
struct Limits {
  size_t depth = SIZE_MAX;
  size_t values = SIZE_MAX;
};

// One document: its text, arena and root. It does not move, since its values point into it.
class Document {
 public:
  Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Reads `text` (the document keeps it). False, with the document empty, when the text is not
  // plain, well-formed JSON with no key repeated in an object (see above), or goes past `limits`.
  bool parse(std::string text, const Limits& limits = {});
  // Takes over a document nlohmann's parser read.
  void adopt(const nlohmann::json& j);

  const Value& root() const { return root_; }
  const std::string& text() const { return text_; }  // what parse() was given

 private:
  std::string text_;
  Arena arena_;
  Value root_;
};

// A copy of `v` as nlohmann::json, for code that takes one.
nlohmann::json to_json(const Value& v);

}  // namespace lv::jtree
