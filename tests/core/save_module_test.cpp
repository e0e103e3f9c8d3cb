/*
 * Saves and loads records through JsonSaveLoadModule in a scratch folder and checks the bytes on
 * disk, the load status, the log and the notices. The module keeps one shared store, which the
 * SaveDir fixture points at fs before each test and clears afterwards. Without start_writer,
 * SaveData itself returns false on a failed write. With it, SaveData only hands the text over, and
 * a failure is told when an action ends or the module is flushed.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "core/json_save_load_module.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/store_temp_dir.h"
#include "save_dir.h"

namespace {

// Built on the source folder given at compile time, so the working directory of the test run does
// not matter.
std::string golden_path(const std::string& name) {
  return std::string(LUMIVAR_SOURCE_DIR) + "/tests/core/golden/" + name;
}

// Reads in binary so that line endings reach the comparison unchanged. A file that cannot be
// opened gives an empty string, which then fails against the expected text.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One sample per save file, every field away from its default where that shows something.
MyData sample_map() {
  MyData d;
  d.ditu_sz.push_back(ditu{.level = 1, .id = 0, .shuaxin_cs = 2, .shuaxin_time = 130, .ditu_xj = {}});
  // The third name holds quotes, a backslash and a tab, so the golden file also pins how strings
  // are escaped. Empty and default entries are there to pin how unset fields are written.
  d.ditu_sz[0].ditu_xj = {
      ditu_xj{.battle = 0, .wid = wupin_id::gold, .shuliang = 100, .name = "金币 100", .geshu = 3, .pic = "wid4"},
      ditu_xj{.battle = 1, .name = "进入战斗", .geshu = 1, .pic = "bat", .bat_sz = {1, 2}},
      ditu_xj{.battle = 2, .name = "清风\"文耀\"\\\t", .geshu = 1, .pic = "wenyao0"},
  };
  d.ditu_sz.push_back(ditu{.level = 4, .id = 1, .shuaxin_time = -1, .ditu_xj = {ditu_xj{}}});
  d.ditu_in = 1;
  return d;
}
// 5000000000 and 2147483648 are both past the 32-bit signed range, so a count narrowed on either
// the write or the read would show.
wupin_data sample_items() { return {.wupin_sz = {{4, 5000000000LL}, {0, 0}, {11, 2147483648LL}}}; }
nongtian_data sample_farm() {
  return {.nongtian_sz = {{1, 0}, {3, 1}}, .chengjiu_sz = {1, 2, 1}, .mingwen = {0, 2, 0, 0, 16}};
}
juese_data sample_heroes() {
  return {.juese_sz = {{2, 3, 1, 0, 0}, {150, 6, 7, 1, 5}}, .shangzheng = {0, -1, 1, -1, -1, -1}, .max_id = 2,
          .max_level = 150};
}
time_data sample_clock() { return {.time = 98765}; }
// The skill lists hold one, two and no entries, which covers a list of varying length including
// the empty one.
zhuangbei_data sample_emblems() {
  return {.zb_sz = {{0, 0, -1, {0}}, {0, 3, 100001, {21, 5}}, {0, 1, -1, {}}}};
}
shangdian_data sample_shop() {
  return {.sp_sz = {{5, 11, 10}, {0, 3, 2}, {}}, .shuijing = 5000, .time = 310, .zhaohuan_level = 2, .nt_add = 1,
          .gg = 1, .nandu = 0};
}

// Writes the sample and compares the file with its golden copy; reads the golden copy back.
// LUMIVAR_WRITE_GOLDEN=1 rewrites the golden copies instead.
template <class T>
void check_golden(lv::FileStore& fs, const std::string& name, const T& sample) {
  SCOPED_TRACE(name);
  ASSERT_EQ(record_file<T>(), name);  // each record type has its own file of the save format
  ASSERT_TRUE(JsonSaveLoadModule::SaveData(sample));
  const std::string written = *fs.read(name);
  // Being set is enough, whatever the value. The early return skips the comparison, so such a run
  // proves nothing about the layout.
  if (std::getenv("LUMIVAR_WRITE_GOLDEN")) {
    std::ofstream(golden_path(name), std::ios::binary) << written;
    return;
  }
  EXPECT_EQ(written, slurp(golden_path(name)));
  // Loads the golden bytes and not the ones just written, so a layout change that still agrees
  // with itself cannot pass.
  ASSERT_TRUE(fs.write(name, slurp(golden_path(name))));
  const LoadResult<T> back = JsonSaveLoadModule::LoadData<T>();
  ASSERT_EQ(back.status, LoadStatus::Found) << back.message;
  EXPECT_TRUE(back.record == sample);
}

TEST_F(SaveDir, FilesMatchTheirGoldenLayout) {
  check_golden(fs, "save.json", sample_map());
  check_golden(fs, "wupin.json", sample_items());
  check_golden(fs, "nongtian.json", sample_farm());
  check_golden(fs, "juese.json", sample_heroes());
  check_golden(fs, "time.json", sample_clock());
  check_golden(fs, "zhuangbei.json", sample_emblems());
  check_golden(fs, "shangdian.json", sample_shop());
}

// Only the seven record types have a file, each its own: saving anything else does not compile.
static_assert(!SavedRecord<ditu> && !SavedRecord<juese> && !SavedRecord<std::string>);
// Compares each pair of names once, by their characters through string_view, since comparing
// pointers would miss two equal literals at different addresses.
static_assert([] {
  for (size_t i = 0; i < kRecordFiles.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (std::string_view(kRecordFiles[i]) == kRecordFiles[j]) return false;
  return kRecordFiles.size() == 7;
}());

TEST_F(SaveDir, MissingFileIsAbsentAndLogged) {
  ::testing::internal::CaptureStderr();
  const LoadResult<time_data> r = JsonSaveLoadModule::LoadData<time_data>();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, LoadStatus::Absent);
  EXPECT_TRUE(r.record == time_data{});
  const std::string path = fs.path("time.json");
  EXPECT_NE(log.find("INFO " + path), std::string::npos) << log;
  EXPECT_NE(log.find("WARN File not found: " + path), std::string::npos) << log;
}

TEST_F(SaveDir, DamagedFileIsKeptAsideAndTheOthersStillLoad) {
  // The cases cover an empty file, a cut one, a wrong type, a number out of range, an object where
  // a list belongs, a list at the root, 100000 levels of nesting, and a file one byte over the
  // size cap. None may give a half-read record.
  const std::string cases[] = {
      "",
      "{\"wupin_sz\": [{\"wid\": 1, \"count\": 5}",  // cut short
      "{\"wupin_sz\": [{\"wid\": \"one\"}]}",
      "{\"wupin_sz\": [{\"wid\": 1, \"count\": 1e40}]}",
      "{\"wupin_sz\": {}}",
      "[]",
      std::string(100000, '[') + std::string(100000, ']'),
      std::string(lv::json::kMaxBytes + 1, ' '),
  };
  // A sound neighbour, loaded again after each damaged file to show that the damage stays with one
  // record.
  ASSERT_TRUE(JsonSaveLoadModule::SaveData(sample_clock()));
  int n = 0;
  for (const std::string& text : cases) {
    SCOPED_TRACE(n++);
    ASSERT_TRUE(fs.write("wupin.json", text));
    const int warnings = lv::log::warning_count();
    ::testing::internal::CaptureStderr();
    const LoadResult<wupin_data> r = JsonSaveLoadModule::LoadData<wupin_data>();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.status, LoadStatus::Damaged);
    EXPECT_TRUE(r.record == wupin_data{});
    EXPECT_NE(r.message.find("wupin.json"), std::string::npos) << r.message;
    EXPECT_GT(lv::log::warning_count(), warnings);
    EXPECT_FALSE(fs.exists("wupin.json"));
    std::string aside;
    // The name it is moved to ends in a changing part, so it is found by its prefix.
    for (const std::string& f : tmp.names())
      if (f.rfind("wupin.json.bad-", 0) == 0) aside = f;
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(fs.read(aside, nullptr, text.size()) == text) << "the damaged file is kept byte for byte";
    EXPECT_NE(r.message.find(aside), std::string::npos) << r.message;
    // Renamed so that the next round's search finds only its own file. n was already raised by the
    // trace, so the first one becomes seen1.
    ASSERT_TRUE(fs.rename(aside, "seen" + std::to_string(n)));
    EXPECT_TRUE(JsonSaveLoadModule::LoadData<time_data>().record == sample_clock());
  }
}

// When a damaged file cannot be moved aside, later saves must not destroy it.
TEST_F(SaveDir, DamagedFileThatCannotMoveIsNeverOverwritten) {
  ASSERT_TRUE(fs.write("juese.json", "{oops"));
  const std::time_t now = std::time(nullptr);
  // The aside name carries the local time to the second. Blocking now through now + 4 covers a
  // load that falls into a later second than this loop.
  for (std::time_t t = now; t < now + 5; ++t) {  // occupy every name it could pick
    std::filesystem::create_directories(tmp.dir + "/juese.json.bad-" + lv::local_time(t, "%Y%m%d-%H%M%S") + "/x");
  }
  std::string notice;
  JsonSaveLoadModule::on_save_failed([&](const std::string& m) { notice = m; });
  ::testing::internal::CaptureStderr();
  const LoadResult<juese_data> r = JsonSaveLoadModule::LoadData<juese_data>();
  // The damaged text still sits under its own name, so this save must be refused; writing would
  // destroy the one copy left.
  const bool saved = JsonSaveLoadModule::SaveData(sample_heroes());
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, LoadStatus::Damaged);
  EXPECT_FALSE(r.message.empty());
  EXPECT_FALSE(saved);
  EXPECT_FALSE(notice.empty());
  EXPECT_EQ(fs.read("juese.json"), "{oops");
}

TEST_F(SaveDir, FailedSaveTellsThePlayer) {
  // A folder with something in it stands at the file's path, so the write cannot put a regular
  // file there.
  std::filesystem::create_directories(tmp.dir + "/time.json/x");
  std::string notice;
  JsonSaveLoadModule::on_save_failed([&](const std::string& m) { notice = m; });
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(JsonSaveLoadModule::SaveData(sample_clock()));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(notice.find("time.json"), std::string::npos);
  EXPECT_NE(log.find("ERROR cannot save time.json"), std::string::npos) << log;
}

TEST_F(SaveDir, OutOfTableValuesAreRepairedOnLoad) {
  ASSERT_TRUE(fs.write("nongtian.json", R"({"nongtian_sz": [{"level": 1, "style": 5}], "mingwen": [3, 2]})"));
  ::testing::internal::CaptureStderr();
  const LoadResult<nongtian_data> r = JsonSaveLoadModule::LoadData<nongtian_data>(TableSizes{});
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(r.status, LoadStatus::Found);
  // The two given numbers are kept and the missing three become 0. That and the style going from 5
  // to 1 are the two repairs counted below.
  EXPECT_EQ(r.record.mingwen, (std::array<int32_t, 5>{3, 2, 0, 0, 0}));
  EXPECT_EQ(r.record.nongtian_sz[0].style, 1);
  EXPECT_EQ(r.repairs.size(), 2u);
  EXPECT_NE(log.find("WARN repaired nongtian.json: mingwen"), std::string::npos) << log;
  // A repaired file stays under its own name; only a damaged one is moved aside.
  EXPECT_TRUE(fs.exists("nongtian.json"));
}

TEST_F(SaveDir, PlayerIdIsEightDigitsOnceThenKept) {
  lv::Random rng(11);
  const std::string id = JsonSaveLoadModule::ret_shiming_id(rng);
  ASSERT_EQ(id.size(), 8u);
  for (char c : id) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << id;
  // Both bounds have eight digits, so the id never needs a leading zero.
  EXPECT_GE(std::stoi(id), 11111111);
  EXPECT_LT(std::stoi(id), 99999999);
  EXPECT_EQ(fs.read("kewang.json"), id) << "no quotes, no newline";
  // The generator has moved on since the first call, so an equal id must come from the file.
  EXPECT_EQ(JsonSaveLoadModule::ret_shiming_id(rng), id);

  ASSERT_TRUE(fs.write("kewang.json", "not a number\n"));
  // Text already in the file is returned exactly as it stands, newline included, with no check
  // that it is a number.
  EXPECT_EQ(JsonSaveLoadModule::ret_shiming_id(rng), "not a number\n");
}

TEST_F(SaveDir, ResetDeletesTheSavesOnly) {
  for (const char* name : {"save.json", "juese.json", "shangdian.json"}) ASSERT_TRUE(fs.write(name, "{}"));
  ASSERT_TRUE(fs.write("kewang.json", "12345678"));
  ASSERT_TRUE(fs.write("wupin.json.bad-1", "x"));
  const int warnings = lv::log::warning_count();
  JsonSaveLoadModule::chongkai();
  // The second call finds nothing left to delete, and that must not raise a warning.
  JsonSaveLoadModule::chongkai();
  EXPECT_EQ(lv::log::warning_count(), warnings);
  EXPECT_TRUE(tmp.names() == (std::set<std::string>{"kewang.json", "wupin.json.bad-1"}));
}

}  // namespace

namespace {

// The game's store writes on its own thread: a save is handed over at once, and a failure is
// told to the player at the end of the next action, one that saves nothing included (the
// controller's every tick is one), or when the module is flushed; never only when some later
// save happens to come.
TEST_F(SaveDir, AFailureOnTheWriterThreadIsToldAtTheNextActionOrFlush) {
  fs.start_writer();
  std::filesystem::create_directories(tmp.dir + "/time.json/x");
  for (const bool by_flush : {false, true}) {
    JsonSaveLoadModule::use(&fs);  // a fresh run of failures, whose first is told
    std::string notice;
    JsonSaveLoadModule::on_save_failed([&](const std::string& m) { notice = m; });
    ::testing::internal::CaptureStderr();
    // True here means only that the writer took the save; the write itself fails later on its
    // thread.
    EXPECT_TRUE(JsonSaveLoadModule::SaveData(sample_clock()));
    if (by_flush) {
      JsonSaveLoadModule::flush();
    } else {
      fs.flush();  // the writer has met the failure, as the host's flush on going to the background waits
      // Built and destroyed at once. Its end is what tells the player, even though no save was
      // made inside it.
      JsonSaveLoadModule::Dongzuo saves_nothing;
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(notice.find("time.json"), std::string::npos) << by_flush;
    EXPECT_NE(log.find("ERROR cannot save time.json"), std::string::npos) << log;
  }
}

}  // namespace

namespace {

TEST_F(SaveDir, AnActionReachesTheDiskAsOneCommitAndItsLoadsSeeIt) {
  fs.start_writer(false);
  // Counted before the action, so commits from starting up do not matter.
  const uint64_t before = fs.writer()->commits();
  {
    JsonSaveLoadModule::Dongzuo action;
    wupin_data w;
    w.wupin_sz.push_back({.wid = wupin_id::harvest_pack, .count = 9});
    JsonSaveLoadModule::SaveData(w);
    shangdian_data s;
    s.shuijing = 40;
    JsonSaveLoadModule::SaveData(s);
    EXPECT_FALSE(fs.exists("wupin.json")) << "held until the action ends";
    EXPECT_EQ(JsonSaveLoadModule::LoadData<shangdian_data>().record.shuijing, 40) << "but its loads see it";
    // Saved and then deleted within one action: loads inside it see the latest step at once, and
    // at the end no shangdian.json is left on disk.
    JsonSaveLoadModule::DeleteData<shangdian_data>();
    EXPECT_EQ(JsonSaveLoadModule::LoadData<shangdian_data>().status, LoadStatus::Absent);
  }
  // Two saves and a deletion raise the count by exactly one, so a crash cannot leave just some of
  // them on disk.
  EXPECT_EQ(fs.writer()->commits(), before + 1);
  EXPECT_EQ(JsonSaveLoadModule::LoadData<wupin_data>().record.wupin_sz.at(0).count, 9);
  EXPECT_FALSE(fs.exists("shangdian.json"));
}

}  // namespace
