// docs/glossary.md gives every pinyin name a meaning. The test reads every name of the game's
// rooms (records, fields, methods, types, namespaces, constants, local names) and every file
// name there; a name with a pinyin word in it must be found in the glossary, and the test names
// each one that is not. A word is pinyin when it splits into pinyin syllables and is not one
// of the English words that happen to split so too ("open", "share", "delete").

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tree/tree_file.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kGameRooms{"core", "catalogue", "battle", "adventure", "heroes",
                                          "economy", "shell", "services"};

// English words of the code that also split into pinyin syllables.
const std::set<std::string> kEnglish = {
    "a", "above", "again", "age", "alive", "awake", "begin", "case", "change", "choose", "core", "decode",
    "erase", "ever", "failing", "header", "hi", "hide", "initializer", "into", "iota", "join", "keen",
    "lavender", "lo", "loose", "lower", "min", "one", "per", "power", "raise", "rename", "resize", "ring",
    "run", "shape", "taken", "todo", "value", "wire", "aside", "auto", "awaken", "awakening", "balance", "banner", "base",
    "boolean", "catalogue", "chance", "choice", "chooser", "code", "courier", "cv", "damage", "data", "defence",
    "delete", "deque", "done", "e", "enter", "execute", "file", "fun", "gain", "game", "hero", "i", "image",
    "in", "info", "initialise", "inline", "integer", "lance", "later", "line", "loader", "login",
    "lunge", "lv", "main", "make", "media", "menu", "merge", "mode", "module", "more", "move", "mu",
    "name", "native", "no", "node", "none", "note", "notice", "o", "open", "opening", "override",
    "page", "pause", "queue", "range", "re", "remove", "revive", "same", "save", "service", "share", "silence",
    "size", "take", "ten", "tier", "time", "to", "u", "unique", "use", "user", "using", "v", "video"};

bool syllable(const std::string& s) {
  static const std::set<std::string> all = [] {
    const std::array<const char*, 24> initials = {"zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g",
                                                  "k",  "h",  "j",  "q", "x", "r", "z", "c", "s", "y", "w", ""};
    const std::array<const char*, 34> finals = {"a",  "o",   "e",   "ai",  "ei", "ao",  "ou",   "an",   "en",
                                                "ang", "eng", "ong", "er",  "i",  "ia",  "ie",   "iao",  "iu",
                                                "ian", "in",  "iang", "ing", "iong", "u",  "ua",   "uo",   "uai",
                                                "ui",  "uan", "un",  "uang", "ue", "ve",  "v"};
    std::set<std::string> out;
    for (const char* i : initials)
      for (const char* f : finals) out.insert(std::string(i) + f);
    return out;
  }();
  return all.count(s) > 0;
}

// The word splits into pinyin syllables from start to end.
bool pinyin_shaped(const std::string& w) {
  if (w.empty()) return false;
  std::vector<bool> ok(w.size() + 1, false);
  ok[0] = true;
  for (size_t a = 0; a < w.size(); ++a) {
    if (!ok[a]) continue;
    for (size_t b = a + 1; b <= w.size() && b <= a + 6; ++b)
      if (syllable(w.substr(a, b - a))) ok[b] = true;
  }
  return ok[w.size()];
}

// The words of a name: split at underscores and at a capital after a small letter or digit.
std::vector<std::string> words(const std::string& name) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool cap = std::isupper(static_cast<unsigned char>(c)) && i > 0 &&
                     (std::islower(static_cast<unsigned char>(name[i - 1])) || std::isdigit(static_cast<unsigned char>(name[i - 1])));
    if (c == '_' || cap) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
      if (c == '_') continue;
    }
    cur += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool has_pinyin(const std::string& name) {
  for (const std::string& w : words(name)) {
    bool digits = true;
    for (char c : w) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits && pinyin_shaped(w) && !kEnglish.count(w)) return true;
  }
  return false;
}

bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifiers of C++ source, its comments and string literals left out.
std::set<std::string> identifiers(const std::string& src) {
  std::set<std::string> out;
  for (size_t i = 0; i < src.size();) {
    const char c = src[i];
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      i = src.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (c == '"' || c == '\'') {
      for (++i; i < src.size() && src[i] != c; ++i)
        if (src[i] == '\\') ++i;
      ++i;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t j = i;
      while (j < src.size() && ident_char(src[j])) ++j;
      out.insert(src.substr(i, j - i));
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

// `name` appears in the text as a whole name, not inside a longer one.
bool mentions(const std::string& text, const std::string& name) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const bool before = at > 0 && ident_char(text[at - 1]);
    const bool after = at + name.size() < text.size() && ident_char(text[at + name.size()]);
    if (!before && !after) return true;
  }
  return false;
}

TEST(Glossary, KnowsPinyinFromEnglish) {
  struct Case {
    const char* name;
    bool pinyin;
  };
  const Case cases[] = {
      {"ditu", true},          {"jinruzhandou", true}, {"list_button_juese_jt", true}, {"kJuexingDing", true},
      {"Caoji", true},         {"button", false},      {"open_and_tap", false},        {"kCanvasW", false},
      {"shield_share", false}, {"int32_t", false},     {"xingxing_color", true},       {"text_dis_f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(has_pinyin(c.name), c.pinyin) << c.name;
  EXPECT_TRUE(mentions("| `ditu.level` | x", "ditu"));
  EXPECT_FALSE(mentions("| `ditu_xj` | x", "ditu"));
}

TEST(Glossary, GivesEveryPinyinNameOfTheRooms) {
  const fs::path top = LUMIVAR_SOURCE_DIR;
  const std::string glossary = slurp(top / "docs" / "glossary.md");
  ASSERT_FALSE(glossary.empty()) << "no docs/glossary.md";
  std::set<std::string> names;
  for (const std::string& room : kGameRooms) {
    if (!fs::exists(top / room)) continue;
    for (const auto& e : fs::recursive_directory_iterator(top / room)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      names.insert(e.path().stem().string());
      names.merge(identifiers(slurp(e.path())));
    }
  }
  ASSERT_GT(names.size(), 500u) << "the tree was found";
  std::string missing;
  int pinyin = 0;
  for (const std::string& n : names) {
    if (!has_pinyin(n)) continue;
    ++pinyin;
    if (!mentions(glossary, n)) missing += "\n  " + n;
  }
  EXPECT_GT(pinyin, 300);
  EXPECT_TRUE(missing.empty()) << "not in docs/glossary.md:" << missing;
}

}  // namespace
