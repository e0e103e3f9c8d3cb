// The save store against what play can produce and what a hostile folder can hold: the largest
// records come back whole, hostile files are refused cheaply and reported briefly, odd entries
// under a save's name are kept, and a failing disk is reported once per run of failures.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/json_save_load_module.h"
#include "core/record_rules.h"
#include "engine/log.h"
#include "engine/store_temp_dir.h"
#include "save_dir.h"

namespace {

using Store = SaveDir;

size_t count(const std::string& log, const std::string& what) {
  size_t n = 0;
  for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
  return n;
}

TEST_F(Store, TheFullestRecordsPlayMakesComeBackWhole) {
  // A full emblem bag of the widest values, and as many heroes as ids can name.
  zhuangbei_data z;
  z.zb_sz.assign(kWenyaoShangxian, zhuangbei{.style = 0, .pinzhi = 4, .shiyong = 399999, .jinneng = {39, 38}});
  juese_data j;
  for (int32_t id = 0; id < kJueseIdShangxian; ++id)
    j.juese_sz.push_back({.level = 600, .xingxing = 12, .jid = 14, .id = id, .juexing = 2147483647});
  j.max_id = kJueseIdShangxian;
  ASSERT_TRUE(JsonSaveLoadModule::SaveData(z));
  ASSERT_TRUE(JsonSaveLoadModule::SaveData(j));
  const LoadResult<zhuangbei_data> zb = JsonSaveLoadModule::LoadData<zhuangbei_data>();
  ASSERT_EQ(zb.status, LoadStatus::Found) << zb.message;
  EXPECT_TRUE(zb.record == z);
  const LoadResult<juese_data> js = JsonSaveLoadModule::LoadData<juese_data>();
  ASSERT_EQ(js.status, LoadStatus::Found) << js.message;
  EXPECT_TRUE(js.record == j);
}

TEST_F(Store, ManyRepairsOfOneKindLogOneLine) {
  std::string text = R"({"wupin_sz": [)";
  for (int i = 0; i < 5000; ++i) text += R"({"wid": 3, "count": 1},)";
  text += R"({"wid": 99, "count": 1}]})";
  ASSERT_TRUE(fs.write("wupin.json", text));
  ::testing::internal::CaptureStderr();
  const LoadResult<wupin_data> r = JsonSaveLoadModule::LoadData<wupin_data>(TableSizes{});
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(r.status, LoadStatus::Found);
  ASSERT_EQ(r.record.wupin_sz.size(), 2u);
  EXPECT_EQ(r.record.wupin_sz[0].count, 5000);
  EXPECT_EQ(count(log, "WARN repaired wupin.json"), 2u) << log.substr(0, 2000);
  EXPECT_NE(log.find("(and 4998 more like it)"), std::string::npos) << log.substr(0, 2000);
}

TEST_F(Store, AFileOfMoreValuesThanAnySaveIsRefusedBeforeItIsBuilt) {
  // Three values per character pair: "[[],[],...]" with far more entries than a save holds.
  std::string text = R"({"zb_sz": [)";
  text.reserve(4 * lv::json::kMaxValues);
  for (size_t i = 0; i < lv::json::kMaxValues; ++i) text += "[],";
  text += "[]]}";
  ASSERT_TRUE(fs.write("zhuangbei.json", text));
  ::testing::internal::CaptureStderr();
  const LoadResult<zhuangbei_data> r = JsonSaveLoadModule::LoadData<zhuangbei_data>();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, LoadStatus::Damaged);
  EXPECT_NE(log.find("more than"), std::string::npos) << log.substr(0, 2000);
  EXPECT_LT(log.size(), 4000u) << "reasons are summed up, not listed";

  // An inventory holds one stack per item: forty thousand stacks are no save the game made.
  std::string stacks = R"({"wupin_sz": [)";
  for (int i = 0; i < 40000; ++i) stacks += R"({"wid": 3, "count": 1},)";
  stacks += R"({"wid": 3, "count": 1}]})";
  ASSERT_TRUE(fs.write("wupin.json", stacks));
  ::testing::internal::CaptureStderr();
  const LoadResult<wupin_data> w = JsonSaveLoadModule::LoadData<wupin_data>(TableSizes{});
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(w.status, LoadStatus::Damaged);
}

TEST_F(Store, ManyWronglyTypedValuesGiveAShortReport) {
  std::string text = R"({"zb_sz": [)";
  for (int i = 0; i < 100000; ++i) text += R"("x",)";
  text += R"("x"]})";
  ASSERT_TRUE(fs.write("zhuangbei.json", text));
  ::testing::internal::CaptureStderr();
  const LoadResult<zhuangbei_data> r = JsonSaveLoadModule::LoadData<zhuangbei_data>();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, LoadStatus::Damaged);
  EXPECT_NE(log.find("and 99996 more"), std::string::npos) << log.substr(0, 2000);
  EXPECT_LT(log.size(), 4000u);
}

TEST_F(Store, WhatIsNotARegularFileIsKeptAsideNeverWrittenThrough) {
  const std::string dev_link = tmp.dir + "/dev";
  const struct {
    const char* what;
    std::function<void(const std::string&)> plant;
  } cases[] = {
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link in a loop", [](const std::string& p) { ASSERT_EQ(::symlink(p.c_str(), p.c_str()), 0); }},
      {"a dangling link", [](const std::string& p) { ASSERT_EQ(::symlink((p + ".nowhere").c_str(), p.c_str()), 0); }},
      {"a link to a device", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/null", p.c_str()), 0); }},
  };
  for (const auto& c : cases) {
    const std::string p = tmp.dir + "/time.json";
    std::filesystem::remove_all(tmp.dir);
    std::filesystem::create_directory(tmp.dir);
    c.plant(p);
    ::testing::internal::CaptureStderr();
    const LoadResult<time_data> r = JsonSaveLoadModule::LoadData<time_data>();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.status, LoadStatus::Damaged) << c.what;
    EXPECT_FALSE(r.message.empty()) << c.what;
    // The odd entry now stands aside, and the next save makes a fresh regular file.
    const auto names = tmp.names();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.rfind("time.json.bad-", 0) == 0; }))
        << c.what;
    ASSERT_TRUE(JsonSaveLoadModule::SaveData(time_data{.time = 5})) << c.what;
    EXPECT_EQ(fs.entry("time.json"), lv::FileStore::Entry::Regular) << c.what;
  }
}

TEST_F(Store, AFailingDiskIsToldOncePerRunOfFailuresAndLoggedWithBackOff) {
  std::filesystem::create_directories(tmp.dir + "/time.json/x");  // every write of time.json fails
  int notices = 0;
  JsonSaveLoadModule::on_save_failed([&](const std::string&) { ++notices; });
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(JsonSaveLoadModule::SaveData(time_data{.time = i}));
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(count(log, "ERROR cannot save time.json"), 7u) << log;  // failures 1, 2, 4 ... 64

  // Saving kept trying: once the disk recovers the next save goes through, and a new failure
  // is told again.
  std::filesystem::remove_all(tmp.dir + "/time.json");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(JsonSaveLoadModule::SaveData(time_data{.time = 1}));
  std::filesystem::remove(tmp.dir + "/time.json");
  std::filesystem::create_directories(tmp.dir + "/time.json/x");
  EXPECT_FALSE(JsonSaveLoadModule::SaveData(time_data{.time = 2}));
  log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("saved time.json again after 100 failed attempts"), std::string::npos) << log;
  EXPECT_EQ(notices, 2);
}

}  // namespace
