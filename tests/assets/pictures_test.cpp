/*
 * Checks the picture assets from both ends. One test gathers the names used by the catalogues and
 * scene files, then resolves, loads and measures each of them; another walks the picture directory
 * itself, so a file that no name asks for is checked too. Both hand SVG text to
 * lvtest::svg_problem, and the last test feeds that checker small documents with known verdicts.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "catalogue/globe.h"
#include "engine/render_pictures.h"
#include "svg_check.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(LUMIVAR_SOURCE_DIR) + "/assets";

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Walks the whole JSON tree depth first and adds each non-empty string stored under a "picture"
// key, at whatever depth. Strings, numbers and nulls end the recursion because they are neither
// object nor array.
void collect_pictures(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "picture" && it.value().is_string() && !it.value().get<std::string>().empty())
        out.insert(it.value().get<std::string>());
      collect_pictures(it.value(), out);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) collect_pictures(v, out);
  }
}

// Every picture name the rules, the catalogues and the scene files ask for.
std::set<std::string> used_names() {
  // Both calls must come before the loops below read the globe tables. An empty table would add no
  // names and let the test pass without checking them, which the size assertions in the test guard
  // against.
  globe::chushihua_wupin();
  globe::chushihua_juese();
  std::set<std::string> names = {"bat", "anniu2", "anniu2h", "all", "miwen_h"};
  for (const auto& w : globe::wupin_gouzao_sz) names.insert(w.pic);
  for (const auto& j : globe::juese_gouzao_sz) {
    names.insert("juese/" + std::to_string(j.jid));
    names.insert("zy" + std::to_string(j.zhiye));
  }
  // Names are built from the index, so a table of three entries asks for wenyao0, wenyao1 and
  // wenyao2; the next loop does the same with an "h" at the end.
  for (size_t q = 0; q < globe::wenyao_name.size(); ++q) names.insert("wenyao" + std::to_string(q));
  for (size_t k = 0; k < globe::mingwen_sx_fl.size(); ++k) names.insert("mw" + std::to_string(k) + "h");
  for (const auto& f : fs::directory_iterator(kAssets + "/scene")) {
    if (f.path().extension() != ".json") continue;
    // With exceptions turned off, a broken file yields a discarded value. The expectation reports
    // it, collect_pictures finds nothing in it, and the remaining scenes are still read.
    const auto j = nlohmann::json::parse(read(f.path()), nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << f.path();
    collect_pictures(j, names);
  }
  return names;
}

int visible_pixels(SDL_Surface* s) {
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      // Starts at zero because a format with fewer than four bytes per pixel fills only part of
      // it. Rows are stepped by pitch, not by width, since SDL may pad them.
      Uint32 px = 0;
      std::memcpy(&px, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                  s->format->BytesPerPixel);
      Uint8 r, g, b, a;
      SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
      n += a > 0;
    }
  return n;
}

TEST(Pictures, EveryNameInUseExistsAndDraws) {
  const auto names = used_names();
  ASSERT_GE(globe::wupin_gouzao_sz.size(), 16u);
  ASSERT_GE(names.size(), 50u);
  lv::PictureSource source(kAssets + "/pictures");
  for (const auto& name : names) {
    std::string why;
    // An empty result means the name was not resolved, and why then carries the reason into the
    // failure message.
    const std::string file = source.resolve(name, why);
    ASSERT_FALSE(file.empty()) << name << ": " << why;
    if (file.ends_with(".svg")) {
      EXPECT_EQ(lvtest::svg_problem(read(file)), "") << file;
    }
    bool sized = false;
    SDL_Surface* s = source.load(name, 64, 64, sized);
    ASSERT_NE(s, nullptr) << name;
    if (name != "ui/touming") {
      // 64 * 64 / 20 is 204 in integer arithmetic, so a picture needs at least 205 pixels that are
      // not fully transparent. The one exempt name must still resolve and load.
      EXPECT_GT(visible_pixels(s), 64 * 64 / 20) << name << " draws almost nothing";
    }
    SDL_FreeSurface(s);
  }
  // One source serves the whole loop, so this covers the warnings of all the loads together.
  EXPECT_EQ(source.warnings(), 0);
}

TEST(Pictures, EveryFileKeepsToTheDrawnSubset) {
  int files = 0;
  for (const auto& f : fs::recursive_directory_iterator(kAssets + "/pictures")) {
    if (!f.is_regular_file()) continue;
    const auto ext = f.path().extension();
    EXPECT_TRUE(ext == ".svg" || ext == ".png") << f.path() << " is neither SVG nor PNG";
    if (ext == ".svg") {
      EXPECT_EQ(lvtest::svg_problem(read(f.path())), "") << f.path();
      ++files;
    }
  }
  // Counts SVG files only, so a directory without a single SVG fails instead of passing with
  // nothing checked.
  EXPECT_GT(files, 0);
}

TEST(Pictures, CheckerRejectsWhatWouldDrawWrongly) {
  const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)";
  struct Case {
    std::string svg;
    std::string want;  // a fragment of the problem, "" for a pass
  } cases[] = {
      {head + R"x(<defs><linearGradient id="a" x2="100%"><stop offset="0"/></linearGradient></defs>)x"
                  R"x(<rect width="10" height="10" fill="url(#a)"/></svg>)x",
       ""},
      {head + "<!-- note --><g><circle r='2'/></g></svg>", ""},
      {head + "<g><circle r='2'/></svg>", "does not close"},
      {head + "<circle r='2'/>", "never closed"},
      {head + "<circle r=2/></svg>", "unquoted"},
      {head + R"x(<circle r="1" r="2"/></svg>)x", "twice"},
      {head + "<text>hi</text></svg>", "<text>"},
      {head + R"x(<circle r="2" style="fill:red"/></svg>)x", "style"},
      {head + R"x(<circle r="2" filter="url(#f)"/></svg>)x", "filter"},
      {head + R"x(<circle r="2" fill="url(#missing)"/></svg>)x", "names no element"},
      {head + R"x(<defs><linearGradient id="a" y2="1"/></defs></svg>)x", "percentage"},
      {head + R"x(<defs><radialGradient id="a" cx="0.5"/></defs></svg>)x", "percentage"},
      {head + R"x(<defs><radialGradient id="a" cx="5" gradientUnits="userSpaceOnUse"/></defs></svg>)x", ""},
      {R"x(<svg xmlns="http://www.w3.org/2000/svg"></svg>)x", "viewBox"},
      {"<g></g>", "not <svg>"},
      {"", "no <svg>"},
  };
  for (const auto& c : cases) {
    const std::string got = lvtest::svg_problem(c.svg);
    // An empty fragment would be found at position 0 of any message, so the passing cases need an
    // exact comparison.
    if (c.want.empty())
      EXPECT_EQ(got, "") << c.svg;
    else
      EXPECT_NE(got.find(c.want), std::string::npos) << c.svg << " -> " << got;
  }
}

}  // namespace
