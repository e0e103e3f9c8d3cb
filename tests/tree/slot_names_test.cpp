// Feature code reaches a view slot only by its name in shell/slots.h: the controller takes no
// bare number, and this test catches the ways around that, a slot made on the spot from a
// number (`button({22})`, `slot::Button{22}`), anywhere outside the header.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

bool makes_a_slot(const std::string& line) {
  static const std::regex r(R"((\b(button|image|text|container)\(\s*\{)|\b(Button|Image|Text|Container)\s*\{\s*[0-9])");
  return std::regex_search(line, r);
}

TEST(SlotNames, ASlotMadeFromANumberIsCaught) {
  struct Case {
    const char* line;
    bool caught;
  };
  const Case cases[] = {
      {"z.button({22})->click();", true},
      {"lv::Control* t = text(slot::Text{13});", true},
      {"image( { 0 })", true},
      {"z.button(slot::but::fight)->click();", false},
      {"z.image(slot::img::lineup_place(2));", false},
      {"set_text(button(b), 0, name);", false},
  };
  for (const Case& c : cases) EXPECT_EQ(makes_a_slot(c.line), c.caught) << c.line;
}

TEST(SlotNames, FeatureCodeNamesEverySlot) {
  const fs::path top = LUMIVAR_SOURCE_DIR;
  int files = 0;
  for (const char* room : {"core", "catalogue", "battle", "adventure", "heroes", "economy", "shell", "services", "app"}) {
    if (!fs::exists(top / room)) continue;
    for (const auto& e : fs::recursive_directory_iterator(top / room)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string rel = fs::relative(e.path(), top).generic_string();
      if (rel == "shell/slots.h") continue;
      ++files;
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        if (makes_a_slot(line)) ADD_FAILURE() << rel << ":" << n << ": " << line << "  -- name the slot in shell/slots.h";
    }
  }
  EXPECT_GT(files, 50);
}

}  // namespace
