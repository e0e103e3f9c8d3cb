/*
 * Starts the whole game on a GameRig and checks what the start leaves in memory, on the screen and
 * in the save files. A case that needs an existing save writes its files before start(), because
 * that is where records are loaded, repaired and filled in with defaults. After that, ticks move
 * the clock and button clicks drive the game as a player would. The last case runs the game
 * several times over the same folder to show that a repair lasts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/json_save_load_module.h"
#include "core/record_rules.h"
#include "shell/game_rig.h"

namespace {

// Compared with the whole feed, so it has to match to the character. The reset case expects it
// twice.
const char* kWelcome = "欢迎来到Lumivar.";

TEST(Startup, FirstRunCreatesEveryRecordWithItsDefaults) {
  GameRig g;
  g.start();
  zhuye& z = *g.z;

  EXPECT_EQ(z.tima_data.time, 10);
  EXPECT_EQ(z.text(slot::txt::world_clock)->text, "世界时间:0年0天10时");

  ASSERT_EQ(z.data.ditu_sz.size(), 31u);
  EXPECT_EQ(z.data.ditu_in, 0);
  // Item nodes per map; maps from index 5 on share the last entry. One battle node follows them at
  // the end, so map 0 has 5 + 1 = 6 nodes.
  const size_t item_nodes[] = {5, 6, 8, 10, 11, 11};
  for (size_t i = 0; i < z.data.ditu_sz.size(); ++i) {
    const ditu& m = z.data.ditu_sz[i];
    SCOPED_TRACE("map " + std::to_string(i));
    // The level is the square of the map's position counted from 1: 1, 4, 9 and so on up to 961
    // for the last of the 31 maps.
    EXPECT_EQ(m.level, static_cast<int32_t>((i + 1) * (i + 1)));
    EXPECT_EQ(m.shuaxin_time, -1);
    ASSERT_EQ(m.ditu_xj.size(), item_nodes[std::min<size_t>(i, 5)] + 1);
    for (size_t k = 0; k + 1 < m.ditu_xj.size(); ++k) EXPECT_EQ(m.ditu_xj[k].battle, 0);
    EXPECT_EQ(m.ditu_xj.back().battle, 1);
    EXPECT_EQ(m.ditu_xj.back().name, "进入战斗");
  }

  EXPECT_EQ(z.shangdian_data.shuijing, 5000);
  ASSERT_EQ(z.shangdian_data.sp_sz.size(), 10u);
  for (const shangpin& o : z.shangdian_data.sp_sz) EXPECT_EQ(o.shuliang, 5);
  // The first redraw is due 300 counted seconds after the starting clock of 10.
  EXPECT_EQ(z.shangdian_data.time, 310);
  EXPECT_EQ(z.nongtian_sz.chengjiu_sz, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_TRUE(z.wp_data.wupin_sz.empty());

  // The hero record does not exist until a starter is chosen. That is why the starter panel is
  // visible and juese.json is the one save file missing below.
  EXPECT_FALSE(z.juese_data.has_value());
  EXPECT_EQ(z.button(slot::but::starter_panel)->group.alpha, 1);
  EXPECT_EQ(z.text(slot::txt::feed)->text, kWelcome);

  for (const char* f : JsonSaveLoadModule::kSaveFiles)
    EXPECT_EQ(g.has(f), std::string(f) != "juese.json") << f;
  EXPECT_FALSE(g.has("kewang.json"));
}

TEST(Startup, ACountedSecondTakesFiftyTicks) {
  GameRig g;
  g.start();
  // One tick short of a second, to show that the clock does not move early.
  g.ticks(49);
  EXPECT_EQ(g.z->tima_data.time, 10);
  g.ticks(1);
  EXPECT_EQ(g.z->tima_data.time, 11);
  EXPECT_EQ(g.z->text(slot::txt::world_clock)->text, "世界时间:0年0天11时");
  EXPECT_NE(g.read("time.json").find("\"time\": 11"), std::string::npos);
}

TEST(Startup, StarterChoiceCreatesTheHeroRecord) {
  GameRig g;
  g.start();
  g.z->button(slot::but::starter_1)->click();
  g.ticks(3000);  // one minute
  // 3000 ticks are 60 counted seconds, and a counted second is one hour of world time: 10 + 60 =
  // 70 hours, or 2 days and 22 hours.
  EXPECT_EQ(g.z->text(slot::txt::world_clock)->text, "世界时间:0年2天22时");
  ASSERT_TRUE(g.z->juese_data.has_value());
  ASSERT_EQ(g.z->juese_data->juese_sz.size(), 1u);
  const juese& h = g.z->juese_data->juese_sz[0];
  EXPECT_EQ((std::array{h.level, h.xingxing, h.jid, h.id}), (std::array{2, 3, 1, 0}));
  // max_id is the next id to hand out, so it is 1 once the first hero has taken id 0.
  EXPECT_EQ(g.z->juese_data->max_id, 1);
  EXPECT_TRUE(g.has("juese.json"));
  EXPECT_EQ(g.z->button(slot::but::starter_panel)->group.alpha, 0);
}

TEST(Startup, ResetStartsOverButKeepsThePlayerIdAndTheFeed) {
  GameRig g;
  g.write("kewang.json", "12345678");
  g.start();
  zhuye& z = *g.z;
  z.button(slot::but::starter_1)->click();
  // Ten counted seconds, so the reset has a changed clock to put back.
  g.ticks(500);
  z.add_wupin(wupin_id::contract, 30);
  z.button(slot::but::reset_open)->click();
  EXPECT_EQ(z.button(slot::but::reset_panel)->group.alpha, 1);

  // The checks below run without a tick in between, so the reset has to be complete when the click
  // returns.
  z.button(slot::but::reset_confirm)->click();

  EXPECT_EQ(z.tima_data.time, 10);
  EXPECT_EQ(z.text(slot::txt::world_clock)->text, "世界时间:0年0天10时");
  EXPECT_FALSE(z.juese_data.has_value());
  EXPECT_FALSE(g.has("juese.json"));
  EXPECT_EQ(z.button(slot::but::starter_panel)->group.alpha, 1);
  EXPECT_EQ(z.button(slot::but::reset_panel)->group.alpha, 0);
  EXPECT_TRUE(z.wp_data.wupin_sz.empty());
  EXPECT_EQ(z.shangdian_data.shuijing, 5000);
  // The feed is not cleared; the restart adds a second welcome below the first.
  EXPECT_EQ(z.text(slot::txt::feed)->text, std::string(kWelcome) + "\n" + kWelcome);
  EXPECT_EQ(g.read("kewang.json"), "12345678");
  g.ticks(50);
  EXPECT_EQ(z.tima_data.time, 11);  // the clock keeps running after a reset
}

TEST(Startup, DamagedInventoryIsKeptAsideAndTheGameStillStarts) {
  GameRig g;
  // JSON that breaks off in the middle of a stack, as an interrupted write would leave it. The
  // time record beside it is valid, which shows that one bad file does not spoil the others.
  g.write("wupin.json", "{\"wupin_sz\": [ {\"wid\": 2, \"count\": ");
  g.write("time.json", "{\"time\": 500}");
  g.start();
  zhuye& z = *g.z;

  EXPECT_TRUE(z.wp_data.wupin_sz.empty());
  EXPECT_EQ(z.tima_data.time, 500);  // the other records load as usual
  bool kept = false;
  // The damaged file is kept under a name that begins with wupin.json.bad-. Only this beginning is
  // compared, because the rest of the name is not fixed.
  for (const auto& e : std::filesystem::directory_iterator(g.dir / "data"))
    kept = kept || e.path().filename().string().rfind("wupin.json.bad-", 0) == 0;
  EXPECT_TRUE(kept);
  EXPECT_EQ(g.read("wupin.json").find("\"count\""), std::string::npos);  // a fresh, empty inventory
  ASSERT_EQ(z.texts_list.size(), 1u);  // the player was told
  EXPECT_FALSE(z.texts_list[0]->text_child(1)->text.empty());
}

TEST(Startup, AShortMapListIsExtendedAndTheCurrentMapKept) {
  GameRig g;
  MyData old;
  // Level 7 differs from the 1 and 4 a new game would give these two maps, so a map that was
  // rebuilt instead of kept would show.
  for (int32_t i = 0; i < 2; ++i) {
    ditu m;
    m.level = 7;
    m.id = i;
    m.shuaxin_time = -1;
    old.ditu_sz.push_back(m);
  }
  old.ditu_in = 1;
  g.write("save.json", lv::json::write(old));
  g.start();

  const MyData& d = g.z->data;
  ASSERT_EQ(d.ditu_sz.size(), 31u);
  EXPECT_EQ(d.ditu_in, 1);
  EXPECT_EQ(d.ditu_sz[1].level, 7);  // kept as it was
  EXPECT_EQ(d.ditu_sz[2].level, 9);  // new, from its index
  // 961 is the level of map 31, so finding it in the file proves that the extended list was saved
  // and not only held in memory.
  EXPECT_NE(g.read("save.json").find("\"level\": 961"), std::string::npos);
}

}  // namespace

namespace {

// Counts occurrences of the text, which equals the number of lines only while it appears at most
// once in a line.
size_t lines_with(const std::string& log, const std::string& part) {
  size_t n = 0;
  for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
  return n;
}

// A record repaired on load is written back at once: one log line per kind of repair, with a
// count, and the next start finds nothing to repair. Farms are held to their cap.
TEST(Startup, ARepairIsLoggedOncePerKindAndWrittenBackOnce) {
  // Far more plots than the cap allows, all with a level below 1. The list is cut first and the
  // levels raised after, so the second log line counts only the plots that remain: one named and
  // 9999 more, 10000 in all.
  std::string plots = "{\"nongtian_sz\": [";
  for (int i = 0; i < 100000; ++i) plots += std::string(i ? "," : "") + "{\"level\": 0, \"style\": 0}";
  plots += "], \"chengjiu_sz\": [1, 1, 1], \"mingwen\": [0, 0, 0, 0, 0]}";
  const struct {
    const char* file;
    std::string text;
    size_t lines;       // repair lines the first start logs
    const char* count;  // what one of them says of the others
  } cases[] = {
      {"nongtian.json", plots, 2, "(and 9999 more like it)"},  // plots past the cap, then levels below 1
      {"zhuangbei.json", "{\"zb_sz\": [{\"style\": 0, \"pinzhi\": 1, \"shiyong\": 100077, \"jinneng\": [1]},"
                         " {\"style\": 0, \"pinzhi\": 1, \"shiyong\": 200078, \"jinneng\": [1]}]}",
       1, "(and 1 more like it)"},  // emblems of heroines never owned
  };
  // Each case runs the game three times in one folder: to create a normal save, to repair the file
  // put in its place, and to find nothing left to repair.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    GameRig g;
    g.start();
    g.z->xuanze_juese(0);  // a heroine of id 0, so 77 and 78 were never owned
    g.path(c.file);        // waits for the writer
    // The game and then its host are dropped before the bad file is written, so that the first run
    // cannot write over it.
    g.z.reset();
    g.host.reset();
    g.write(c.file, c.text);
    ::testing::internal::CaptureStderr();
    g.start();
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines_with(log, "WARN repaired " + std::string(c.file)), c.lines) << log.substr(0, 3000);
    EXPECT_NE(log.find(c.count), std::string::npos) << log.substr(0, 3000);
    EXPECT_LE(g.z->nongtian_sz.nongtian_sz.size(), kNongtianShangxian);
    const std::string written = g.read(c.file);
    // The file must differ from the input, or the repair would have stayed in memory and be logged
    // again at the next start.
    EXPECT_NE(written, c.text);
    g.z.reset();
    g.host.reset();
    ::testing::internal::CaptureStderr();
    g.start();
    log = ::testing::internal::GetCapturedStderr();
    // Searches without a file name, so a repair of any record in the third run fails the case.
    EXPECT_EQ(lines_with(log, "WARN repaired"), 0u) << log.substr(0, 3000);
    EXPECT_EQ(g.read(c.file), written) << "written back once";
  }
}

}  // namespace
