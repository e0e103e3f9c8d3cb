// Includes run one way between the rooms of the tree. The controller header shell/zhuye.h is
// where every room meets (its methods are defined across them); apart from it:
//   - the engine includes no game room;
//   - catalogue/ includes only the engine (and itself);
//   - battle/ includes no adventure/, heroes/, economy/, shell/ or services/ header: the battle
//     knows nothing of the screens around it, not even the controller;
//   - no game room includes SDL: only the engine talks to the host.
// The test reads every #include of the tree and names each line that breaks a rule.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kGameRooms{"core", "catalogue", "battle", "adventure", "heroes",
                                          "economy", "shell", "services"};

struct Rule {
  std::string room;                    // the including file's top folder
  std::vector<std::string> forbidden;  // top folders (or "<SDL") it may not include
  std::string why;
};

std::vector<Rule> rules() {
  std::vector<std::string> not_engine = kGameRooms;
  not_engine.push_back("app");
  std::vector<Rule> r{
      {"engine", not_engine, "the engine includes no game room"},
      {"catalogue", {"core", "battle", "adventure", "heroes", "economy", "shell", "services", "app"},
       "catalogue/ includes only the engine"},
      {"battle", {"adventure", "heroes", "economy", "shell", "services"},
       "battle/ includes no adventure/, heroes/, economy/, shell/ or services/ header"},
  };
  for (const std::string& room : kGameRooms) r.push_back({room, {"<SDL"}, "game rules never include SDL"});
  return r;
}

// What an include line names: "battle/x.h" gives "battle", <SDL2/SDL.h> gives "<SDL".
std::string included_room(const std::string& line) {
  static const std::regex inc(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::smatch m;
  if (!std::regex_search(line, m, inc)) return "";
  const std::string path = m[2];
  if (path.rfind("SDL", 0) == 0) return "<SDL";
  if (m[1] == "<") return "";
  const size_t slash = path.find('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The rule a line of file `rel` (a path from the top of the tree) breaks, or null.
const Rule* broken(const std::vector<Rule>& rs, const std::string& rel, const std::string& line) {
  if (rel == "shell/zhuye.h") return nullptr;  // where every room meets
  const std::string from = rel.substr(0, rel.find('/'));
  const std::string to = included_room(line);
  if (to.empty()) return nullptr;
  for (const Rule& r : rs)
    if (from == r.room)
      for (const std::string& f : r.forbidden)
        if (to == f) return &r;
  return nullptr;
}

TEST(IncludeRule, NamesTheLinesThatBreakIt) {
  const std::vector<Rule> rs = rules();
  struct Case {
    const char* file;
    const char* line;
    bool breaks;
  };
  const Case cases[] = {
      {"engine/host.cpp", R"(#include "core/records.h")", true},
      {"engine/host.cpp", R"(#include "engine/log.h")", false},
      {"engine/host.cpp", "#include <SDL2/SDL.h>", false},
      {"catalogue/globe.h", R"(#include "battle/shuxing_obj.h")", true},
      {"catalogue/globe.h", R"(  #  include "catalogue/chengjiu.h")", false},
      {"battle/kaizhan.cpp", R"(#include "adventure/shuxing_jisuan.h")", true},
      {"battle/kaizhan.cpp", R"(#include "heroes/juese_kapian.h")", true},
      {"battle/kaizhan.cpp", R"(#include "catalogue/globe.h")", false},
      {"battle/kaizhan.cpp", R"(#include "shell/zhuye.h")", true},
      {"battle/battle_view.cpp", R"(#include "engine/effect_behaviours.h")", false},
      {"heroes/candan.cpp", "#include <SDL.h>", true},
      {"heroes/candan.cpp", R"(#include "economy/beibao.h")", false},
      {"shell/zhuye.h", R"(#include "adventure/ditu_mingzi.h")", false},
      {"battle/kaizhan.cpp", R"(// #include "adventure/x.h" is not an include)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(broken(rs, c.file, c.line) != nullptr, c.breaks) << c.file << ": " << c.line;
}

TEST(IncludeRule, TheTreeKeepsIt) {
  const fs::path top = LUMIVAR_SOURCE_DIR;
  const std::vector<Rule> rs = rules();
  std::vector<std::string> rooms = kGameRooms;
  rooms.push_back("engine");
  int files = 0;
  for (const std::string& room : rooms) {
    if (!fs::exists(top / room)) continue;
    for (const auto& e : fs::recursive_directory_iterator(top / room)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      ++files;
      const std::string rel = fs::relative(e.path(), top).generic_string();
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        if (const Rule* r = broken(rs, rel, line)) ADD_FAILURE() << rel << ":" << n << ": " << line << "  -- " << r->why;
    }
  }
  EXPECT_GT(files, 50);  // the tree was found
}

}  // namespace
