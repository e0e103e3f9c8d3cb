// The installed game stands on its own: `cmake --install` into a scratch prefix, the prefix
// moved elsewhere, and the game started headless from yet another folder still finds its
// scene and pictures, plays a starter choice and takes a screenshot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/headless_game.h"
#include "tree/tree_file.h"

namespace {

namespace fs = std::filesystem;

int run(const std::string& cmd, const fs::path& log) {
  return std::system((cmd + " > \"" + log.string() + "\" 2>&1").c_str());
}

TEST(Install, TheInstalledGameRunsFromAnyFolderAfterItsPrefixMoves) {
  HeadlessGame g("install", 1);
  const fs::path build = fs::path(LUMIVAR_GAME_BIN).parent_path();
  const fs::path prefix = g.dir / "prefix", moved = g.dir / "moved" / "elsewhere", away = g.dir / "away";

  ASSERT_EQ(run("\"" LUMIVAR_CMAKE "\" --install \"" + build.string() + "\" --prefix \"" + prefix.string() + "\"",
                g.dir / "install.log"),
            0)
      << slurp(g.dir / "install.log");
  for (const char* f : {"bin/lumivar", "share/lumivar/assets/scene/main.json", "share/lumivar/assets/pictures/bat.svg",
                        "share/applications/lumivar.desktop", "share/icons/hicolor/scalable/apps/lumivar.svg"})
    EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
  EXPECT_NE(slurp(prefix / "share/applications/lumivar.desktop").find("Exec=lumivar"), std::string::npos);

  fs::create_directories(moved.parent_path());
  fs::rename(prefix, moved);
  fs::create_directories(away);
  std::ofstream(away / "play.script") << "tick 5\nclick button starter_1\ntick 5\nshot shot.png\n";
  const int rc = run("cd \"" + away.string() + "\" && \"" + (moved / "bin/lumivar").string() +
                         "\" --headless --seed 1 --data-dir data --script play.script",
                     g.dir / "play.log");
  ASSERT_EQ(rc, 0) << slurp(g.dir / "play.log");
  EXPECT_GT(fs::file_size(away / "shot.png"), 10000u);  // a drawn screen, not an empty canvas
  EXPECT_TRUE(fs::exists(away / "data" / "juese.json")) << "the starter choice needs the scene's buttons";
  const std::string log = slurp(away / "data" / "lumivar.log");
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_EQ(log.find("no such picture"), std::string::npos) << log;
}

}  // namespace
