// Saves written on the store's writer thread: the newest bytes of a file win over older ones
// still waiting, bytes the file already holds are not written again, and whatever reads the
// files first waits for the writes handed over before.

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/files.h"
#include "engine/store_temp_dir.h"

namespace {

TEST(StoreWriter, ANewerVersionWaitingReplacesTheOlderOne) {
  std::mutex mu;
  std::condition_variable cv;
  bool release = false;
  std::vector<std::string> wrote;
  lv::FileWriter w(
      [&](const std::string& name, const std::string& bytes, std::string*) {
        std::unique_lock<std::mutex> lock(mu);
        wrote.push_back(name + "=" + bytes);
        cv.notify_all();
        cv.wait(lock, [&] { return release; });  // the disk is slow: the first write holds the rest back
        return true;
      },
      [](const std::string& name) { return "/nonexistent/" + name; });
  w.hand_over("save.json", "1");
  {
    std::unique_lock<std::mutex> lock(mu);
    cv.wait(lock, [&] { return !wrote.empty(); });
  }
  w.hand_over("time.json", "a");
  w.hand_over("save.json", "2");
  w.hand_over("save.json", "3");
  w.hand_over("time.json", "b");
  {
    std::lock_guard<std::mutex> lock(mu);
    release = true;
  }
  cv.notify_all();
  w.flush();
  EXPECT_EQ(wrote, (std::vector<std::string>{"save.json=1", "time.json=b", "save.json=3"}))
      << "each file once more, with its newest bytes, in the order they first waited";
  EXPECT_EQ(w.take_written().size(), 3u);
}

TEST(StoreWriter, BytesTheFileHoldsAreSkippedUnlessTheFileWasTouched) {
  TempDir tmp;
  lv::FileStore fs(tmp.dir);
  fs.start_writer();
  ASSERT_TRUE(fs.write_later("save.json", "{\"a\": 1}"));
  EXPECT_EQ(fs.read("save.json").value_or(""), "{\"a\": 1}") << "a read waits for the write";
  fs.write_later("save.json", "{\"a\": 1}");
  fs.flush();
  EXPECT_EQ(fs.writer()->writes(), 1u);
  EXPECT_EQ(fs.writer()->skipped(), 1u);

  std::ofstream(tmp.dir + "/save.json", std::ios::trunc) << "changed behind the game's back, at another size";
  fs.write_later("save.json", "{\"a\": 1}");
  EXPECT_EQ(fs.read("save.json").value_or(""), "{\"a\": 1}");
  ASSERT_TRUE(fs.remove("save.json"));
  fs.write_later("save.json", "{\"a\": 1}");
  EXPECT_TRUE(fs.exists("save.json")) << "a deleted file is written again";
  EXPECT_EQ(fs.writer()->writes(), 3u);
}

// A start saves much of what it has just loaded: those bytes are on the disk already.
TEST(StoreWriter, BytesJustReadAreNotWrittenBackUnlessTheFileChangedSince) {
  TempDir tmp;
  std::ofstream(tmp.dir + "/nongtian.json") << "[1, 2]";
  lv::FileStore fs(tmp.dir);
  fs.start_writer();
  ASSERT_EQ(fs.read("nongtian.json").value_or(""), "[1, 2]");
  fs.write_later("nongtian.json", "[1, 2]");
  fs.flush();
  EXPECT_EQ(fs.writer()->writes(), 0u);
  EXPECT_EQ(fs.writer()->skipped(), 1u);

  std::ofstream(tmp.dir + "/nongtian.json", std::ios::trunc) << "[1, 2, 3]";
  fs.write_later("nongtian.json", "[1, 2]");
  EXPECT_EQ(fs.read("nongtian.json").value_or(""), "[1, 2]") << "changed behind the game's back: written";
  EXPECT_EQ(fs.writer()->writes(), 1u);
}

TEST(StoreWriter, FailuresComeBackFromTheWriterAndTheStoreDrainsOnItsWay) {
  TempDir tmp;
  std::filesystem::create_directories(tmp.dir + "/time.json/x");
  {
    lv::FileStore fs(tmp.dir);
    fs.start_writer();
    EXPECT_TRUE(fs.write_later("time.json", "{}")) << "handed over";
    EXPECT_FALSE(fs.write_later("../time.json", "{}")) << "refused at once";
    fs.flush();
    const auto w = fs.take_written();
    ASSERT_EQ(w.size(), 2u);
    for (const auto& r : w) EXPECT_FALSE(r.ok) << r.name;
    for (int i = 0; i < 20; ++i) fs.write_later("wupin.json", "{\"n\": " + std::to_string(i) + "}");
  }
  std::ifstream in(tmp.dir + "/wupin.json");
  std::string last((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(last, "{\"n\": 19}") << "a store going away writes what waits first";
}

}  // namespace
