/*
 * Checks how typed records are written as JSON text and read back. Two small structs are tied to
 * their keys by Schema specializations, and the tests go through lv::json::write, or through a
 * helper that gathers everything a read returns. A read can fail at two levels: text that is
 * refused as a whole gives no record and an error string, while a bad field leaves the record in
 * place and is listed among the issues. The limits on size, depth and number of values belong to
 * the first level.
 */
#include <gtest/gtest.h>

#include "engine/json_io.h"

namespace {

struct Inner {
  int32_t a = 1;
  bool operator==(const Inner&) const = default;
};
// The defaults are mostly values a failed read would not produce by chance, such as 7, "keep" and
// -1, so a field left alone can be told from one that was overwritten.
struct Sample {
  int32_t small = 7;
  int64_t big = 0;
  std::string text = "keep";
  std::vector<Inner> list;
  std::array<int32_t, 3> fixed{-1, -1, -1};
  bool operator==(const Sample&) const = default;
};

}  // namespace

// An explicit specialization has to stand in a namespace that encloses lv::json, which the unnamed
// one does not; hence it is closed above and opened again below.
template <>
struct lv::json::Schema<Inner> {
  static constexpr std::tuple fields{field("a", &Inner::a)};
};
template <>
struct lv::json::Schema<Sample> {
  // The order here is the order of the keys in the written text, and also the order in which field
  // errors are reported, whatever order the input has.
  static constexpr std::tuple fields{
      field("small", &Sample::small), field("big", &Sample::big), field("text", &Sample::text),
      field("list", &Sample::list),   field("fixed", &Sample::fixed),
  };
};

namespace {

struct Read {
  std::optional<Sample> rec;
  lv::json::Issues issues;
  std::string err;
};
// Keeps the three results together: rec is empty when the text was refused, err then says why, and
// issues holds what was wrong with single fields.
Read read(const std::string& text) {
  Read r;
  r.rec = lv::json::read<Sample>(text, r.issues, &r.err);
  return r;
}

TEST(StoreJson, WritesEveryFieldInDeclarationOrderPretty) {
  Sample s;
  s.text = "中文\"\\";
  s.list = {{5}};
  EXPECT_EQ(lv::json::write(s),
            "{\n"
            "  \"small\": 7,\n"
            "  \"big\": 0,\n"
            "  \"text\": \"中文\\\"\\\\\",\n"
            "  \"list\": [\n"
            "    {\n"
            "      \"a\": 5\n"
            "    }\n"
            "  ],\n"
            "  \"fixed\": [\n"
            "    -1,\n"
            "    -1,\n"
            "    -1\n"
            "  ]\n"
            "}\n");
  const Read back = read(lv::json::write(s));
  ASSERT_TRUE(back.rec);
  EXPECT_TRUE(back.issues.ok());
  EXPECT_EQ(*back.rec, s);
}

// The writer makes its text without a document; it must be what the library's dump of the same
// values is, so files written by either read alike and equal bytes are recognised as such.
TEST(StoreJson, WritingIsTheLibrarysDumpByteForByte) {
  // The last six are not valid UTF-8: a character missing its last byte, an overlong form, an
  // encoded surrogate, a code point above U+10FFFF, a stray continuation byte and a cut emoji. The
  // writer has to treat each just as the library's dump does.
  const std::string texts[] = {
      "", "plain", "中文 and 😀", "a \"quote\"", "a back\\slash", "tab\tnew line\n\x01\x1f", "del \x7f",
      "cut \xe4\xb8", "overlong \xc0\xaf", "surrogate \xed\xa0\x80", "past the top \xf4\x90\x80\x80",
      "lone \x80 tail", "\xf0\x9f\x98",
  };
  for (const std::string& t : texts) {
    Sample s;
    s.text = t;
    // The smallest 64-bit value has no positive counterpart in its type, so a writer that negates
    // before printing digits would go wrong here.
    s.big = INT64_MIN;
    s.small = INT32_MAX;
    s.list = {{-5}, {0}};
    EXPECT_EQ(lv::json::write(s), lv::json::dump(lv::json::to_json(s))) << t;
  }
  Sample empty;
  EXPECT_EQ(lv::json::write(empty), lv::json::dump(lv::json::to_json(empty))) << "an empty list";
}

TEST(StoreJson, MissingKeysKeepDefaultsUnknownKeysAndNullsAreAbsent) {
  const Read r = read(R"({"big": 5, "other": {"x": [1, 2]}, "text": null, "list": null})");
  ASSERT_TRUE(r.rec);
  EXPECT_TRUE(r.issues.ok());
  EXPECT_TRUE(r.issues.repairs.empty());
  Sample want;
  want.big = 5;
  // A null text reads as the empty string and not as the default "keep", which only a missing key
  // leaves in place.
  want.text = "";
  EXPECT_EQ(*r.rec, want);
}

TEST(StoreJson, EscapedAndDirectUtf8ReadTheSame) {
  const Read r = read(R"({"text": "\u4e2d\u6587\ud83d\ude00 中文"})");
  ASSERT_TRUE(r.rec);
  EXPECT_EQ(r.rec->text, "中文\xF0\x9F\x98\x80 中文");
}

TEST(StoreJson, ARepeatedKeyReadsAsItsLastValue) {
  // The key is repeated at both levels: small goes from 1 to 4 in the root, and a from 2 to 3
  // inside a list element. Neither counts as an issue.
  const Read r = read(R"({"small": 1, "list": [{"a": 2, "a": 3}], "small": 4})");
  ASSERT_TRUE(r.rec) << r.err;
  EXPECT_TRUE(r.issues.ok());
  EXPECT_EQ(r.rec->small, 4);
  EXPECT_EQ(r.rec->list, (std::vector<Inner>{{3}}));
}

TEST(StoreJson, NumbersAreRangeCheckedByTheirField) {
  struct Case {
    const char* json;
    bool ok;
    int64_t value;  // of `small` or `big`, whichever the case sets
  };
  // A number written with an exponent or a fraction is taken when its value is whole, so 1e3 and
  // 4.0 pass and 2.5 does not. Both integer widths are tried at their last valid value and one
  // past it; 18446744073709551616 is 2^64, too big even for an unsigned 64-bit integer. Unlike for
  // text, null is an error for a number.
  const Case cases[] = {
      {R"({"small": 2147483647})", true, 2147483647},
      {R"({"small": -2147483648})", true, -2147483648LL},
      {R"({"small": 1e3})", true, 1000},
      {R"({"small": 4.0})", true, 4},
      {R"({"small": 2147483648})", false, 0},
      {R"({"small": -2147483649})", false, 0},
      {R"({"small": 1e40})", false, 0},
      {R"({"small": 2.5})", false, 0},
      {R"({"small": "5"})", false, 0},
      {R"({"small": true})", false, 0},
      {R"({"small": null})", false, 0},
      {R"({"big": 9223372036854775807})", true, 9223372036854775807LL},
      {R"({"big": -9223372036854775808})", true, INT64_MIN},
      {R"({"big": 9223372036854775808})", false, 0},
      {R"({"big": 1e19})", false, 0},
      {R"({"big": 18446744073709551616})", false, 0},
  };
  for (const Case& c : cases) {
    const Read r = read(c.json);
    // A bad field does not refuse the text: there is still a record, and the fault shows only in
    // the issues.
    ASSERT_TRUE(r.rec) << c.json << ": " << r.err;
    EXPECT_EQ(r.issues.ok(), c.ok) << c.json;
    if (c.ok) {
      // The name of the key in the case's own text picks the field to compare.
      EXPECT_EQ(std::string(c.json).find("big") != std::string::npos ? r.rec->big : r.rec->small, c.value);
    } else {
      EXPECT_EQ(r.rec->small, 7) << "a bad value must not be taken";
    }
  }
}

TEST(StoreJson, WrongShapesAreReportedWithTheirPath) {
  const Read r = read(R"({"list": [{"a": 1}, {"a": []}, 3], "text": 4, "fixed": {}})");
  ASSERT_TRUE(r.rec);
  // The four are the text, the a of the second element, the third element and the fixed array. The
  // text comes first though the input has it after the list, because errors follow the schema's
  // order.
  ASSERT_EQ(r.issues.errors.size(), 4u);
  EXPECT_EQ(r.issues.errors[0].rfind("text:", 0), 0u) << r.issues.errors[0];
  EXPECT_EQ(r.issues.errors[1].rfind("list[1].a:", 0), 0u) << r.issues.errors[1];
  EXPECT_EQ(r.issues.errors[2].rfind("list[2]:", 0), 0u) << r.issues.errors[2];
  EXPECT_EQ(r.issues.errors[3].rfind("fixed:", 0), 0u) << r.issues.errors[3];
  EXPECT_FALSE(read("[1, 2]").issues.ok()) << "the root must be an object";
}

// The limits hold at the same count whichever parser reads the text (an escaped emoji sends it
// to nlohmann's).
TEST(StoreJson, LimitsHoldAtTheirBoundsForEitherParser) {
  for (const char* text : {"x", "\\ud83d\\ude00"}) {
    // Seven values as the limit counts them: one more than its four opening brackets and two commas.
    const std::string few = std::string(R"({"text": ")") + text + R"(", "list": [{"a": 1}, {"a": 2}]})";
    // The root object and 63 arrays make 64 levels, the deepest that is allowed. What the list
    // holds has the wrong shape, but that does not refuse the text.
    const std::string deep = std::string(R"({"text": ")") + text + R"(", "list": )" + std::string(63, '[') +
                             std::string(63, ']') + "}";
    struct Case {
      const std::string* json;
      size_t max_values;
      const char* refused;  // what the error says, or null when it reads
    } cases[] = {
        {&few, 7, nullptr},
        {&few, 6, "holds more than 6 values"},
        {&deep, 1000, nullptr},
        {&deep, 10, "holds more than 10 values"},
    };
    for (const Case& c : cases) {
      lv::json::Issues issues;
      std::string err;
      // The byte limit stays at its default, so only the number of values can make a difference
      // between the cases.
      const auto rec = lv::json::read<Sample>(*c.json, issues, &err, lv::json::kMaxBytes, c.max_values);
      EXPECT_EQ(rec.has_value(), c.refused == nullptr) << *c.json << " " << c.max_values << ": " << err;
      if (c.refused) {
        EXPECT_NE(err.find(c.refused), std::string::npos) << err;
      }
    }
    // One array more makes 65 levels with the root, the first depth to be refused.
    const std::string deeper = std::string(R"({"text": ")") + text + R"(", "list": )" + std::string(64, '[') +
                               std::string(64, ']') + "}";
    EXPECT_NE(read(deeper).err.find("nested more than 64"), std::string::npos) << text;
  }
}

TEST(StoreJson, FixedArrayOfWrongLengthKeepsWhatFits) {
  // A wrong length is a repair and not an error, so ok() stays true. The single 4 fills the first
  // slot and the other two keep -1; of five values the first three are taken.
  const Read shorter = read(R"({"fixed": [4]})");
  EXPECT_TRUE(shorter.issues.ok());
  EXPECT_EQ(shorter.issues.repairs.size(), 1u);
  EXPECT_EQ(shorter.rec->fixed, (std::array<int32_t, 3>{4, -1, -1}));
  const Read longer = read(R"({"fixed": [1, 2, 3, 4, 5]})");
  EXPECT_EQ(longer.issues.repairs.size(), 1u);
  EXPECT_EQ(longer.rec->fixed, (std::array<int32_t, 3>{1, 2, 3}));
}

TEST(StoreJson, HostileTextIsRefusedBeforeParsing) {
  // Nesting this deep could exhaust the stack of a parser that recurses once per level, so the
  // refusal has to come from a check made beforehand.
  const std::string deep = "{\"list\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
  Read r = read(deep);
  EXPECT_FALSE(r.rec);
  EXPECT_NE(r.err.find("nested"), std::string::npos) << r.err;

  // Brackets inside strings are text, not nesting.
  r = read("{\"text\": \"" + std::string(1000, '[') + "\\\"{\"}");
  ASSERT_TRUE(r.rec) << r.err;
  // The thousand brackets, the escaped quote and the brace after it. The escaped quote does not
  // end the string, so that brace is text as well.
  EXPECT_EQ(r.rec->text.size(), 1002u);

  std::string err;
  // The text is one byte over the limit of 99. Blank text would not parse either, so the message
  // is what shows that the size was looked at first.
  EXPECT_FALSE(lv::json::parse(std::string(100, ' '), &err, 99));
  EXPECT_NE(err.find("too large"), std::string::npos) << err;

  // Includes empty input, a trailing comma and a byte that is not UTF-8. Each must leave a reason
  // in err, not just an empty record.
  for (const char* broken : {"", "{", R"({"small": 1)", R"({"small": 1,})", "{\"text\": \"\xff\"}", "nul"}) {
    r = read(broken);
    EXPECT_FALSE(r.rec) << broken;
    EXPECT_FALSE(r.err.empty()) << broken;
  }
}

}  // namespace
