// docs/slots.md against the code: every named slot of shell/slots.h is a row of its kind's table
// with the same number, and no row names a slot the code lacks; every list the game registers
// at start-up is a row of the generated-lists table, with its number of copies (or "recycling"),
// and no row names a list the game lacks.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/recycling_list.h"
#include "shell/game_rig.h"
#include "shell/slot_names.h"
#include "tree/tree_file.h"

namespace {

namespace fs = std::filesystem;

using Rows = std::set<std::string>;  // "kind number name"

Rows code_slots() {
  Rows out;
  for (const lv::SlotName& n : slot::names())
    out.insert(std::string(lv::slot_array_name(n.array)) + " " + std::to_string(n.n) + " " + n.name);
  return out;
}

// The rows of the four slot tables, by the heading above each.
Rows doc_slots(const std::string& doc) {
  static const std::map<std::string, std::string> kinds = {
      {"Buttons", "button"}, {"Images", "image"}, {"Texts", "text"}, {"Containers", "container"}};
  Rows out;
  std::string kind;
  std::istringstream in(doc);
  static const std::regex heading(R"(^## (\w+))"), row(R"(^\| (\d+) \| `([a-z0-9_]+)` \|)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, heading)) kind = kinds.count(m[1]) ? kinds.at(m[1]) : "";
    else if (!kind.empty() && std::regex_search(line, m, row)) out.insert(kind + " " + m[1].str() + " " + m[2].str());
  }
  return out;
}

std::string difference(const Rows& a, const Rows& b) {
  std::string s;
  for (const std::string& r : a)
    if (!b.count(r)) s += "\n  " + r;
  return s;
}

const fs::path kDoc = fs::path(LUMIVAR_SOURCE_DIR) / "docs" / "slots.md";

TEST(SlotsDoc, EveryNamedSlotIsARowAndEveryRowASlot) {
  const Rows code = code_slots(), doc = doc_slots(slurp(kDoc));
  ASSERT_GT(code.size(), 200u);
  EXPECT_EQ(difference(code, doc), "") << "slots without a row in docs/slots.md";
  EXPECT_EQ(difference(doc, code), "") << "rows of docs/slots.md that name no slot of shell/slots.h";
}

TEST(SlotsDoc, TheGeneratedListsTableIsTheListsTheGameMakes) {
  GameRig g;
  g.start();
  Rows code;
  for (const auto& [name, list] : g.host->scene().lists) code.insert(name + " " + std::to_string(list->size()));
  for (const auto& [name, list] : g.host->scene().recycling_lists) code.insert(name + " recycling");
  // The lists filled by hand are named in the prose under the table, not in it.
  for (const char* by_hand : {"list_button_candan", "list_button_nongtian_caidan", "list_image_chengzhen_sz", "texts_list"})
    std::erase_if(code, [&](const std::string& r) { return r.rfind(std::string(by_hand) + " ", 0) == 0; });

  Rows doc;
  const std::string text = slurp(kDoc);
  const std::string table = text.substr(text.find("## Generated lists"));
  static const std::regex row(R"(^\| `(list_\w+)` \| [^|]+ \| [^|]+ \| (\d+|recycling) \|)");
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);)
    if (std::smatch m; std::regex_search(line, m, row)) doc.insert(m[1].str() + " " + m[2].str());
  ASSERT_GT(code.size(), 10u);
  EXPECT_EQ(difference(code, doc), "") << "lists missing from, or miscounted in, the table of docs/slots.md";
  EXPECT_EQ(difference(doc, code), "") << "rows of the table that name no list the game makes";
}

}  // namespace
