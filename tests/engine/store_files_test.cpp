/*
 * Checks lv::FileStore on real temporary folders: round trips, refused names and file kinds, and
 * writes cut short. Where a write has to be broken off, it runs in a forked child, so the kill or
 * the size limit hits the child alone and the parent reads what is left. The rule behind these
 * tests is that a name holds either the old content or the new, each whole.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/files.h"
#include "engine/random.h"
#include "engine/store_temp_dir.h"

namespace {

TEST(StoreFiles, WriteReadExistsRemove) {
  TempDir t;
  // Neither folder exists yet, so the store has to create both levels.
  lv::FileStore fs(t.dir + "/nested/data");
  EXPECT_FALSE(fs.exists("a.json"));
  ASSERT_TRUE(fs.write("a.json", "one"));
  ASSERT_TRUE(fs.write("a.json", "two"));
  EXPECT_TRUE(fs.exists("a.json"));
  EXPECT_EQ(fs.read("a.json"), "two");
  EXPECT_TRUE(fs.remove("a.json"));
  EXPECT_FALSE(fs.exists("a.json"));
  EXPECT_TRUE(fs.remove("a.json")) << "deleting a missing file is not an error";
  std::string err;
  EXPECT_FALSE(fs.read("a.json", &err));
  EXPECT_FALSE(err.empty());
}

TEST(StoreFiles, OnlyPlainNamesReachTheDirectory) {
  TempDir t;
  lv::FileStore fs(t.dir + "/data");
  // Two dots are refused anywhere in a name, even in the harmless "a..b".
  for (const char* bad : {"", ".", "..", "../x.json", "sub/x.json", "/etc/passwd", "a..b", "x\\y"}) {
    std::string err;
    EXPECT_FALSE(fs.write(bad, "x", &err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
    EXPECT_FALSE(fs.read(bad)) << bad;
    EXPECT_FALSE(fs.exists(bad)) << bad;
    EXPECT_FALSE(fs.remove(bad)) << bad;
  }
  // A name that got through, such as "../x.json", would have left a file beside the data folder.
  EXPECT_TRUE(t.names() == std::set<std::string>{"data"});
}

TEST(StoreFiles, ReadRefusesOversizedAndSpecialFiles) {
  TempDir t;
  lv::FileStore fs(t.dir);
  ASSERT_TRUE(fs.write("big", std::string(1001, 'x')));
  std::string err;
  EXPECT_FALSE(fs.read("big", &err, 1000));
  EXPECT_NE(err.find("too large"), std::string::npos) << err;
  // The limit is inclusive: 1001 bytes pass at 1001 and fail at 1000.
  EXPECT_EQ(fs.read("big", nullptr, 1001)->size(), 1001u);

  ASSERT_EQ(mkfifo((t.dir + "/pipe").c_str(), 0600), 0);
  EXPECT_FALSE(fs.exists("pipe"));
  EXPECT_FALSE(fs.read("pipe")) << "a pipe must not block the reader";
}

// The number says which version was read, and the closing dot shows that its end is there. Version
// 27 is "27:", 200000 times b, then the dot.
std::string version(int k) { return std::to_string(k) + ":" + std::string(200000, static_cast<char>('a' + k % 26)) + "."; }

// A writer killed at a random moment, round after round: the file is always one whole version,
// never older than the last one seen.
TEST(StoreFiles, KilledWriterLeavesAWholeFile) {
  TempDir t;
  lv::FileStore fs(t.dir);
  ASSERT_TRUE(fs.write("f", version(0)));
  lv::Random rng(7);
  int last = 0;
  for (int round = 0; round < 8; ++round) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Loops until killed, so the child never returns into gtest.
      for (int k = last + 1;; ++k) fs.write("f", version(k));
    }
    usleep(static_cast<useconds_t>(rng.range(2000, 40000)));
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so nothing writes during the read.
    waitpid(pid, &status, 0);
    const std::optional<std::string> text = fs.read("f");
    ASSERT_TRUE(text);
    const int k = std::stoi(*text);
    EXPECT_EQ(*text, version(k)) << "round " << round;
    // Equal when the kill came before the first new version was in place.
    EXPECT_GE(k, last);
    last = k;
  }
}

// The write runs in a child whose file size limit makes it fail halfway.
TEST(StoreFiles, FailedWriteKeepsTheOldFileAndNoTemporary) {
  TempDir t;
  lv::FileStore fs(t.dir);
  ASSERT_TRUE(fs.write("f.json", "old"));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The signal's default action would end the child; ignored, it lets the write fail with an
    // error instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit lim{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    std::string err;
    const bool ok = fs.write("f.json", std::string(100000, 'x'), &err);
    // _exit skips destructors and exit handlers, which belong to the parent.
    _exit(!ok && !err.empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must report its failure";
  EXPECT_EQ(fs.read("f.json"), "old");
  EXPECT_TRUE(t.names() == std::set<std::string>{"f.json"});
}

TEST(StoreFiles, FailedReplaceRemovesTheTemporary) {
  TempDir t;
  lv::FileStore fs(t.dir);
  // A file cannot replace a folder that has something in it, so the write fails at its last step.
  std::filesystem::create_directories(t.dir + "/g.json/inside");
  std::string err;
  EXPECT_FALSE(fs.write("g.json", "new", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_TRUE(t.names() == std::set<std::string>{"g.json"});
}

TEST(StoreFiles, RenameMovesAFileAside) {
  TempDir t;
  lv::FileStore fs(t.dir);
  ASSERT_TRUE(fs.write("a", "content"));
  ASSERT_TRUE(fs.rename("a", "a.bad"));
  EXPECT_FALSE(fs.exists("a"));
  EXPECT_EQ(fs.read("a.bad"), "content");
  // The new name must obey the same rule as any other.
  EXPECT_FALSE(fs.rename("a.bad", "../a"));
}

}  // namespace
