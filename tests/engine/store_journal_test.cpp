// One action, several files: committed whole through the journal, finished or dropped at the
// next start when a kill cut it short, and one game per folder.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/files.h"
#include "engine/store_temp_dir.h"

namespace {

// A file that is missing reads as an empty string, so a comparison with non-empty text also fails
// when the file was never written.
std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}
// The temporary stream closes at the end of the statement, so the bytes can be seen by whatever
// opens the file next. Old content is replaced.
void put(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(StoreJournal, ABatchWritesEveryFileAndLeavesNothingElse) {
  for (const bool threaded : {false, true}) {
    TempDir tmp;
    put(tmp.dir + "/juese.json", "old heroes");
    lv::FileStore fs(tmp.dir);
    fs.start_writer(threaded);
    // A name with nullopt asks for the file to be deleted, so juese.json, put there above, has to
    // be gone from the listing.
    ASSERT_TRUE(fs.commit({{"wupin.json", "item"}, {"shangdian.json", "paid"}, {"juese.json", std::nullopt}}));
    // With the writer thread running, commit may return before the files are on the disk; the
    // listing below counts only after the flush.
    fs.flush();
    EXPECT_EQ(tmp.names(), (std::set<std::string>{"shangdian.json", "wupin.json"})) << threaded;
    EXPECT_EQ(slurp(tmp.dir + "/wupin.json"), "item");
  }
}

TEST(StoreJournal, RoundTripsAndRefusesEveryCutOfItself) {
  // The length is given because the bytes hold a NUL, at which a plain C string would end. The
  // three entries cover binary bytes, a deletion and an empty file.
  const lv::FileBatch b{{"wupin.json", std::string("a\nb\0c", 5)}, {"juese.json", std::nullopt}, {"save.json", ""}};
  const std::string j = lv::encode_journal(b);
  const auto back = lv::decode_journal(j);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 3u);
  EXPECT_EQ((*back)[0].bytes, b[0].bytes);
  // A deletion and an empty file must stay apart: taking one for the other would remove a file or
  // leave an empty one behind.
  EXPECT_FALSE((*back)[1].bytes);
  EXPECT_EQ((*back)[2].bytes, std::string());
  // A journal cut anywhere, or with one byte changed, was never committed.
  for (size_t n = 0; n < j.size(); ++n) EXPECT_FALSE(lv::decode_journal(j.substr(0, n))) << n;
  for (size_t i = 0; i < j.size(); ++i) {
    std::string bad = j;
    bad[i] ^= 0x20;
    EXPECT_FALSE(lv::decode_journal(bad)) << i;
  }
}

TEST(StoreJournal, TheNextStartFinishesACommittedBatchAndDropsATornOne) {
  TempDir tmp;
  put(tmp.dir + "/wupin.json", "old items");
  put(tmp.dir + "/shangdian.json", "old crystals");
  // Killed after the commit, with one file replaced and a temporary of the other left.
  put(tmp.dir + "/lumivar.journal", lv::encode_journal({{"wupin.json", "item"}, {"shangdian.json", "paid"}}));
  // This is the file already replaced before the kill; recovery has to bring shangdian.json to the
  // same action and clear the temporary and the journal.
  put(tmp.dir + "/wupin.json", "item");
  put(tmp.dir + "/shangdian.json.tmp-123-4", "pa");
  {
    lv::FileStore fs(tmp.dir);
    ASSERT_TRUE(fs.recover());
  }
  EXPECT_EQ(slurp(tmp.dir + "/shangdian.json"), "paid");
  EXPECT_EQ(tmp.names(), (std::set<std::string>{"shangdian.json", "wupin.json"}));

  // Killed while the journal itself was written: nothing of that action happened.
  const std::string j = lv::encode_journal({{"wupin.json", "more"}, {"shangdian.json", "spent"}});
  // Three bytes short, the journal no longer decodes, so both files must keep what the first
  // recovery left.
  put(tmp.dir + "/lumivar.journal", j.substr(0, j.size() - 3));
  // This copy is complete but still under its temporary name. It must not count as a commit, only
  // be cleared away.
  put(tmp.dir + "/lumivar.journal.tmp-9-1", j);
  {
    lv::FileStore fs(tmp.dir);
    ASSERT_TRUE(fs.recover());
  }
  EXPECT_EQ(slurp(tmp.dir + "/wupin.json"), "item");
  EXPECT_EQ(slurp(tmp.dir + "/shangdian.json"), "paid");
  EXPECT_EQ(tmp.names(), (std::set<std::string>{"shangdian.json", "wupin.json"}));
}

TEST(StoreJournal, AJournalNamingFilesOutsideTheFolderIsDropped) {
  TempDir tmp;
  // One bad name condemns the whole batch: wupin.json would be allowed alone, yet it is not
  // written either, and the journal goes too.
  put(tmp.dir + "/lumivar.journal", lv::encode_journal({{"../evil", "x"}, {"wupin.json", "y"}}));
  lv::FileStore fs(tmp.dir);
  fs.recover();
  EXPECT_EQ(tmp.names(), std::set<std::string>{});
}

TEST(StoreJournal, OnlyTheStoresOwnTemporaryNamesCount) {
  for (const char* yes : {"save.json.tmp-1-2", "lumivar.journal.tmp-40-7"}) EXPECT_TRUE(lv::FileStore::temporary_name(yes)) << yes;
  // What passes is a non-empty name, then .tmp-, digits, a dash and digits up to the end. These
  // miss a number, use a letter for one, have no name in front, or carry on after the last digit.
  for (const char* no : {"save.json", "save.json.tmp", "save.json.tmp-1", "save.json.tmp-1-", "x.tmp-a-1", ".tmp-1-2", "my.tmp-1-2.txt"})
    EXPECT_FALSE(lv::FileStore::temporary_name(no)) << no;
}

TEST(DataLock, ASecondGameOnTheFolderIsToldWhoHoldsIt) {
  TempDir tmp;
  std::string err;
  // Both locks live in one process, so the second must be refused even there. They are declared
  // after the folder and are therefore destroyed before it is removed.
  lv::DataLock first, second;
  ASSERT_EQ(first.take(tmp.dir, err), lv::DataLock::Result::Taken) << err;
  EXPECT_EQ(second.take(tmp.dir, err), lv::DataLock::Result::Held);
  EXPECT_NE(err.find("lumivar.lock"), std::string::npos) << err;
  EXPECT_EQ(tmp.names(), std::set<std::string>{"lumivar.lock"});
}

}  // namespace
