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

TEST(StoreWriter, BatchesWaitingJoinWithTheNewestBytesOfEachFile) {
  std::mutex mu;
  std::condition_variable cv;
  bool release = false;
  std::vector<std::string> wrote;  // one line per commit
  // The first callback stands in for the disk and records each commit it is given; it runs on the
  // writer's thread, so wrote and release are touched under mu while that thread is busy. The
  // second turns a file name into a path, here one where nothing exists.
  lv::FileWriter w(
      [&](const lv::FileBatch& b, std::string*) {
        std::unique_lock<std::mutex> lock(mu);
        std::string line;
        // A deletion has no bytes and is shown as a dash.
        for (const auto& c : b) line += (line.empty() ? "" : " ") + c.name + "=" + c.bytes.value_or("-");
        wrote.push_back(line);
        cv.notify_all();
        // Waiting gives up mu, which lets the test thread look at wrote and later set release.
        cv.wait(lock, [&] { return release; });  // the disk is slow: the first commit holds the rest back
        return true;
      },
      [](const std::string& name) { return "/nonexistent/" + name; });
  w.hand_over("save.json", "1");
  {
    std::unique_lock<std::mutex> lock(mu);
    // The first commit must have begun before more is handed over, or the later batches could join
    // it and the count of commits would change.
    cv.wait(lock, [&] { return !wrote.empty(); });
  }
  w.hand_over("time.json", "a");
  w.hand_over({{"save.json", "2"}, {"wupin.json", "x"}});
  w.hand_over("save.json", "3");
  // Four batches now wait. Joined, time.json goes from a to b and save.json from 2 to 3, each in
  // the place where its name first came up, followed by wupin.json and the deletion of juese.json.
  w.hand_over({{"time.json", "b"}, {"juese.json", std::nullopt}});
  {
    std::lock_guard<std::mutex> lock(mu);
    release = true;
  }
  cv.notify_all();
  w.flush();
  EXPECT_EQ(wrote, (std::vector<std::string>{"save.json=1", "time.json=b save.json=3 wupin.json=x juese.json=-"}))
      << "what waited is one commit: the state after the last batch, each file once";
  // There is one result per file and commit: one from the first and four from the joined one.
  EXPECT_EQ(w.take_written().size(), 5u);
}

TEST(StoreWriter, AFailedBatchIsWrittenWholeWithTheNext) {
  std::vector<std::string> wrote;
  bool fail = true;
  // Without a thread the commit runs inside hand_over, so the results can be taken straight away
  // and no lock is needed. The lambda refers to fail, which lets the test mend the disk between
  // two batches.
  lv::FileWriter w(
      [&](const lv::FileBatch& b, std::string* err) {
        std::string line;
        for (const auto& c : b) line += (line.empty() ? "" : " ") + c.name + "=" + c.bytes.value_or("-");
        wrote.push_back(line);
        if (fail) *err = "disk full";
        return !fail;
      },
      [](const std::string& name) { return "/nonexistent/" + name; }, /*threaded=*/false);
  w.hand_over({{"wupin.json", "item"}, {"shangdian.json", "paid"}});
  const auto failed = w.take_written();
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_FALSE(failed[0].ok);
  fail = false;
  // Only wupin.json is handed over, but the failed batch is still owed: its item gives way to
  // item+1, and shangdian.json comes along unchanged.
  w.hand_over("wupin.json", "item+1");
  EXPECT_EQ(wrote.back(), "wupin.json=item+1 shangdian.json=paid")
      << "a later save of one file never lands without the rest of the failed action";
}

TEST(StoreWriter, ALazyFileWaitsForItsTurnOrAFlush) {
  TempDir tmp;
  lv::FileStore fs(tmp.dir);
  // The last argument is how many calls make one write: with 10, calls one to nine only replace
  // the bytes held in memory.
  for (int i = 1; i <= 9; ++i) fs.write_lazy("time.json", std::to_string(i), 10);
  EXPECT_FALSE(std::filesystem::exists(tmp.dir + "/time.json")) << "nine calls: still in memory";
  fs.write_lazy("time.json", "10", 10);
  EXPECT_EQ(fs.read("time.json").value_or(""), "10") << "the tenth is written";
  fs.write_lazy("time.json", "11", 10);
  fs.flush();
  EXPECT_EQ(fs.read("time.json").value_or(""), "11") << "a flush writes what is held";
  // These bytes are held when the commit below arrives. If they were kept, the flush would put 12
  // over the newer 13.
  fs.write_lazy("time.json", "12", 10);
  fs.commit({{"time.json", "13"}});
  fs.flush();
  EXPECT_EQ(fs.read("time.json").value_or(""), "13") << "a commit of the file drops the older lazy bytes";
}

TEST(StoreWriter, BytesTheFileHoldsAreSkippedUnlessTheFileWasTouched) {
  TempDir tmp;
  lv::FileStore fs(tmp.dir);
  fs.start_writer();
  ASSERT_TRUE(fs.write_later("save.json", "{\"a\": 1}"));
  EXPECT_EQ(fs.read("save.json").value_or(""), "{\"a\": 1}") << "a read waits for the write";
  fs.write_later("save.json", "{\"a\": 1}");
  fs.flush();
  // The second save had the same bytes as the first, so it counts as skipped and not as written.
  EXPECT_EQ(fs.writer()->writes(), 1u);
  EXPECT_EQ(fs.writer()->skipped(), 1u);

  // The stream closes with the statement, so the file already differs when the next save is
  // compared with it. That save must reach the disk although the store itself last wrote the same
  // bytes.
  std::ofstream(tmp.dir + "/save.json", std::ios::trunc) << "changed behind the game's back, at another size";
  fs.write_later("save.json", "{\"a\": 1}");
  EXPECT_EQ(fs.read("save.json").value_or(""), "{\"a\": 1}");
  ASSERT_TRUE(fs.remove("save.json"));
  fs.write_later("save.json", "{\"a\": 1}");
  EXPECT_TRUE(fs.exists("save.json")) << "a deleted file is written again";
  // One for the first save, one after the outside change and one after the deletion.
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
  // Reading alone is enough for the store to know what the file holds, so the very first save of
  // those bytes is skipped.
  EXPECT_EQ(fs.writer()->writes(), 0u);
  EXPECT_EQ(fs.writer()->skipped(), 1u);

  std::ofstream(tmp.dir + "/nongtian.json", std::ios::trunc) << "[1, 2, 3]";
  fs.write_later("nongtian.json", "[1, 2]");
  EXPECT_EQ(fs.read("nongtian.json").value_or(""), "[1, 2]") << "changed behind the game's back: written";
  EXPECT_EQ(fs.writer()->writes(), 1u);
}

TEST(StoreWriter, FailuresComeBackFromTheWriterAndTheStoreDrainsOnItsWay) {
  TempDir tmp;
  // A folder with something in it stands where the file should go, so writing time.json cannot
  // succeed.
  std::filesystem::create_directories(tmp.dir + "/time.json/x");
  {
    lv::FileStore fs(tmp.dir);
    fs.start_writer();
    EXPECT_TRUE(fs.write_later("time.json", "{}")) << "handed over";
    EXPECT_FALSE(fs.write_later("../time.json", "{}")) << "refused at once";
    fs.flush();
    const auto w = fs.take_written();
    // The name that was refused at once is reported here too, beside the write that failed later.
    ASSERT_EQ(w.size(), 2u);
    for (const auto& r : w) EXPECT_FALSE(r.ok) << r.name;
    // There is no flush after these: the closing brace destroys the store, which has to write what
    // still waits, and the newest of the twenty must be what is left.
    for (int i = 0; i < 20; ++i) fs.write_later("wupin.json", "{\"n\": " + std::to_string(i) + "}");
  }
  std::ifstream in(tmp.dir + "/wupin.json");
  std::string last((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(last, "{\"n\": 19}") << "a store going away writes what waits first";
}

}  // namespace
