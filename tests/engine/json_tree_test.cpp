/*
 * Holds the compact JSON reader to nlohmann's parser, which serves as the reference. A text goes
 * to Document::parse(): if it is taken, its tree, turned back by to_json(), must dump as
 * nlohmann's does; if it is refused, the document still holds the text, so that the full parser
 * can read it and hand its result back through adopt(). Nesting depth and member lookup are tested
 * on their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/json_tree.h"

namespace {

using lv::jtree::Document;
using nlohmann::json;

// What the compact reader takes, it reads exactly as nlohmann::json does: the same values, the
// same number types, the same member order.
TEST(JsonTree, ReadsWhatItTakesAsNlohmannDoes) {
  const std::string texts[] = {
      R"({"b": 1, "a": [true, false, null], "A": {}, "": []})",
      R"([0, -0, 12, -9223372036854775808, 9223372036854775807, 1.5, -2e-3, 1E+2, 0.1])",
      R"(["plain", "中文字", "\n\t\"\\\/\b\f\r", "\u00e9\u4e2d\u0041", "\u0000x", ""])",
      R"({"z": {"y": {"x": [[[]]]}}, "é": 1, "e": 2, "f": "#FF00FF80"})",
      " \r\n\t{ \"a\" : [ 1 , 2 ] } \n",
  };
  for (const std::string& text : texts) {
    Document doc;
    ASSERT_TRUE(doc.parse(text)) << text;
    // Comparing dumps catches a wrong number type as well as a wrong value: 1E+2 read as a float
    // dumps as 100.0, as an integer it would be 100.
    EXPECT_EQ(lv::jtree::to_json(doc.root()).dump(), json::parse(text).dump()) << text;
  }
}

// Whatever it does not take is left to nlohmann's parser: errors, so their messages are its, and
// the few valid forms it does not read itself (taken over with adopt()).
TEST(JsonTree, LeavesErrorsAndRareFormsToTheFullParser) {
  // Every case must be refused by Document; valid only tells whether nlohmann's parser then reads
  // the text or throws.
  struct Case {
    const char* what;
    std::string text;
    bool valid;  // for nlohmann's parser
  } cases[] = {
      {"a repeated key", R"({"a": 1, "b": 2, "a": 3})", true},
      {"a byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", true},
      {"a surrogate pair", R"(["\ud83d\ude00"])", true},
      {"an integer beyond 64 bits", "[18446744073709551616, 9223372036854775808]", true},
      {"a lone surrogate", R"(["\ud800"])", false},
      {"bytes after the value", R"({"a": 1} x)", false},
      {"a trailing comma", R"([1, 2,])", false},
      {"a leading zero", "[01]", false},
      {"a bare fraction", "[1.]", false},
      {"a control character in a string", "[\"a\x01\"]", false},
      {"an unknown escape", R"(["\x"])", false},
      {"invalid UTF-8", "[\"\xC0\x80\"]", false},
      {"an encoded surrogate", "[\"\xED\xA0\x80\"]", false},
      {"beyond U+10FFFF", "[\"\xF4\x90\x80\x80\"]", false},
      {"a number too large", "[1e999]", false},
      {"an unclosed string", R"(["abc)", false},
      {"nothing", "", false},
      {"a misspelt literal", "[nul]", false},
  };
  for (const Case& c : cases) {
    Document doc;
    EXPECT_FALSE(doc.parse(c.text)) << c.what;
    EXPECT_EQ(doc.text(), c.text) << c.what << ": the text is kept for the full parser";
    json j;
    bool valid = true;
    try {
      j = json::parse(c.text);
    } catch (const json::exception&) {
      valid = false;
    }
    // Checks the table itself, so a case whose valid flag disagrees with the nlohmann library in
    // use shows up here.
    EXPECT_EQ(valid, c.valid) << c.what;
    if (!valid) continue;
    doc.adopt(j);
    EXPECT_EQ(lv::jtree::to_json(doc.root()).dump(), j.dump()) << c.what;
  }
}

TEST(JsonTree, DeepNestingNeedsNoDeepCallStack) {
  constexpr int kDepth = 200000;
  const std::string text = std::string(kDepth, '[') + std::string(kDepth, ']');
  Document doc;
  ASSERT_TRUE(doc.parse(text));
  const json back = lv::jtree::to_json(doc.root());
  const json* inner = &back;
  // The outermost array counts as 1 and the walk stops at the innermost, empty one, so the count
  // equals the number of brackets opened.
  int depth = 1;
  while (!inner->empty()) {
    inner = &(*inner)[0];
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
  Document adopted;
  // Taking over a tree made elsewhere has to cope with the same 200000 levels as parsing.
  adopted.adopt(back);
  EXPECT_TRUE(adopted.root().is_array());
}

TEST(JsonTree, FindsMembersByKey) {
  Document doc;
  ASSERT_TRUE(doc.parse(R"({"kind": "text", "name": "t", "size": [3, 4], "a\"b": 1})"));
  const auto& root = doc.root();
  ASSERT_NE(root.find("size"), nullptr);
  EXPECT_EQ((*root.find("size"))[1].integer(), 4);
  EXPECT_EQ(root.find("name")->string(), "t");
  // Keys are looked up as decoded: the text writes a\"b, the member is found as a"b.
  EXPECT_TRUE(root.contains("a\"b"));
  // A key's beginning is not enough to match: "nam" must not find "name".
  EXPECT_EQ(root.find("nam"), nullptr);
  EXPECT_EQ(root.find("size")->find("x"), nullptr) << "an array has no members";
}

}  // namespace
