/*
 * Plays a started game through its backup, restore, export, import and reset calls, then checks
 * the records in memory, the files on disk and what the screen shows. A restore takes two steps:
 * beifen_xuanze for a listed slot, or daoru_cundang for the export file, leaves a pending bundle
 * and raises the confirm panel, and beifen_queren then applies it. beifen_dis has to run before a
 * slot is chosen, since it fills the rows. Tests make a write fail by putting a folder where the
 * file should go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/beifen.h"
#include "core/json_save_load_module.h"
#include "core/record_rules.h"
#include "core/record_schema.h"
#include "core/save_repair.h"
#include "engine/json_io.h"
#include "shell/game_rig.h"

namespace {

// A started game with a chosen starter, so there is progress to keep.
struct Played : GameRig {
  Played() {
    start();
    // Tests dereference juese_data straight after construction, so a starter must be chosen here;
    // a reset leaves that optional empty again.
    z->xuanze_juese(0);
  }
  // The seven save files as they stand on the disk.
  std::string save_files() const {
    // Each file's name goes in front of its text, so two snapshots compare with one == and a
    // mismatch shows which file moved. The export file is not part of it.
    std::string all;
    for (const char* f : JsonSaveLoadModule::kSaveFiles) all += std::string(f) + ":" + read(f) + "\n";
    return all;
  }
  bool confirm_shown() const { return z->button(slot::but::backup_confirm_panel)->group.alpha > 0; }
  // Whether a notice holding `part` is on screen.
  bool noticed(const std::string& part) const {
    // A notice counts only while its alpha is above 0, so one that has faded but is still listed
    // does not match. Child 1 holds the message and is tested for null before its text is read.
    for (lv::Control* n : z->texts_list)
      if (n->group.alpha > 0 && n->text_child(1) && n->text_child(1)->text.find(part) != std::string::npos) return true;
    return false;
  }
  // Matches the whole message where noticed accepts a part, so a wrong or shortened path in it
  // fails.
  bool notice(const std::string& m) const {
    for (lv::Control* n : z->texts_list)
      if (n->group.alpha > 0 && n->text_child(1) && n->text_child(1)->text == m) return true;
    return false;
  }
};

TEST(Backups, FiveMinutesOfPlayMakeABackupThatRestoresTheWholeGame) {
  Played g;
  zhuye& z = *g.z;
  z.shangdian_data.shuijing = 1234;
  // The game runs 50 ticks a second: 299 * 50 stops one second short of the five minutes, and the
  // next 50 ticks reach 300 seconds.
  g.ticks(299 * 50);
  EXPECT_FALSE(g.has(beifen::slot_file(0)));
  g.ticks(50);
  ASSERT_TRUE(g.has(beifen::slot_file(0)));
  // Read with no tick in between, so it equals the clock stored in the backup.
  const int32_t saved_time = z.tima_data.time;

  // Two different records are changed, so a restore that brought back just one of them would fail
  // below.
  z.shangdian_data.shuijing = 99;
  z.juese_data->juese_sz[0].level = 50;
  z.beifen_dis();
  z.beifen_xuanze(0);
  ASSERT_TRUE(g.confirm_shown());
  z.beifen_queren();

  EXPECT_FALSE(g.confirm_shown());
  EXPECT_EQ(z.shangdian_data.shuijing, 1234);
  EXPECT_EQ(z.juese_data->juese_sz[0].level, 2);
  EXPECT_EQ(z.tima_data.time, saved_time);
  EXPECT_NE(g.read("shangdian.json").find("\"shuijing\": 1234"), std::string::npos);
  // The game it replaced was kept too, so the restore can be undone.
  EXPECT_TRUE(g.has(beifen::slot_file(1)));
}

TEST(Backups, TheSetRotatesAndListsTheNewestFirst) {
  Played g;
  zhuye& z = *g.z;
  // Seven backups go into five slots, so times 100 and 101 are overwritten and 102 to 106 remain.
  for (int i = 0; i < 7; ++i) {
    z.tima_data.time = 100 + i;
    z.beifen_baocun();
  }
  z.beifen_dis();
  ASSERT_EQ(z.beifen_zt.beifen_hang.size(), 5u);
  // The clock counts hours: 106 = 4 * 24 + 10 shows as day 4, hour 10, and the oldest one left,
  // 102, as day 4, hour 6.
  const char* shown[] = {"0年4天10时", "0年4天9时", "0年4天8时", "0年4天7时", "0年4天6时"};
  for (int k = 0; k < 5; ++k)
    EXPECT_NE(z.image(slot::img::backup_row(k))->text_child(0)->text.find(shown[k]), std::string::npos) << k;
}

TEST(Backups, AResetKeepsABackupOfWhatItDeletes) {
  Played g;
  g.z->shangdian_data.shuijing = 4321;
  g.z->chongkai();
  EXPECT_FALSE(g.z->juese_data.has_value());
  // The slot must hold the value from before the reset, which shows that the copy is taken before
  // the records are cleared.
  ASSERT_TRUE(g.has(beifen::slot_file(0)));
  EXPECT_NE(g.read(beifen::slot_file(0)).find("\"shuijing\": 4321"), std::string::npos);
}

TEST(Backups, ExportThenImportBringsTheSaveBack) {
  Played g;
  zhuye& z = *g.z;
  z.shangdian_data.shuijing = 777;
  z.daochu_cundang();
  ASSERT_TRUE(g.has(beifen::kExportFile));
  // Both say where the file is, in full.
  const std::string where = g.path(beifen::kExportFile).string();
  EXPECT_TRUE(g.notice("已导出到" + where));
  z.button(slot::but::reset_open)->click();
  EXPECT_EQ(z.text(slot::txt::export_path)->text, "导出与导入的文件: " + where);
  // Changed after the export, so getting 777 back can only come from the file.
  z.shangdian_data.shuijing = 1;
  z.daoru_cundang();
  ASSERT_TRUE(g.confirm_shown());
  EXPECT_NE(z.text(slot::txt::backup_confirm_message)->text.find(where), std::string::npos);
  z.beifen_queren();
  EXPECT_EQ(z.shangdian_data.shuijing, 777);
}

TEST(Backups, ADamagedImportChangesNothing) {
  Played g;
  zhuye& z = *g.z;
  z.daochu_cundang();
  const std::string good = g.read(beifen::kExportFile);
  // Swaps the first match in a sound export. If the text is not there, the case is reported by
  // name and the export is returned unchanged, because replace would throw on npos.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  // In order: no JSON, a file cut in half, another format number, no format key, a missing record,
  // a wrong type, and a number far outside 32 bits. Each edit spoils one thing, so each check is
  // tried on its own.
  const std::string cases[] = {
      "not json at all",
      good.substr(0, good.size() / 2),
      with("\"lumivar_cundang\": 1", "\"lumivar_cundang\": 2"),
      with("\"lumivar_cundang\"", "\"other_game\""),
      with("\"wupin.json\"", "\"wupin.bak\""),
      with("\"shuijing\": 5000", "\"shuijing\": \"lots\""),
      with("\"ditu_in\": 0", "\"ditu_in\": 1e40"),
  };
  // Taken after the export, so the loop's rewriting of the export file is the only change expected
  // on disk.
  const std::string before = g.read("juese.json") + g.read("shangdian.json") + g.read("save.json");
  for (const std::string& bad : cases) {
    g.write(beifen::kExportFile, bad);
    z.daoru_cundang();
    EXPECT_FALSE(g.confirm_shown()) << bad.substr(0, 60);
    z.beifen_queren();  // nothing is pending, so nothing happens
  }
  EXPECT_EQ(g.read("juese.json") + g.read("shangdian.json") + g.read("save.json"), before);
  EXPECT_EQ(z.shangdian_data.shuijing, 5000);
}

}  // namespace

namespace {

// What a tap changes in several files is one commit of the store: none of it can land alone.
TEST(Actions, APurchaseAndAResetAreEachOneCommit) {
  Played g;
  zhuye& z = *g.z;
  g.host->files().flush();
  const lv::FileWriter& w = *g.host->files().writer();
  z.shangdian_data.shuijing = 100000;
  z.list_button_shangdian.at(1)->click();
  // The store writes on its own thread, so the file and the commit count are settled only after a
  // flush.
  g.host->files().flush();
  const uint64_t after_buy = w.commits();
  EXPECT_NE(g.read("shangdian.json").find("\"shuijing\": " + std::to_string(z.shangdian_data.shuijing)), std::string::npos);
  ASSERT_LT(z.shangdian_data.shuijing, 100000) << "the offer was bought";

  z.button(slot::but::reset_confirm)->click();
  g.host->files().flush();
  // The bound is two because the safety copy must be on disk before the reset; the deletions and
  // the fresh records then share the second commit.
  EXPECT_LE(w.commits(), after_buy + 2) << "the reset's safety copy, then the reset itself";
  EXPECT_FALSE(g.has("juese.json"));
  EXPECT_NE(g.read("shangdian.json").find("\"shuijing\": 5000"), std::string::npos);
}

}  // namespace

namespace {

// Every list at what play can reach: the bundle of it is written, fits its caps and reads back.
TEST(Bundles, AGameAtItsLimitsIsBackedUpAndReadBack) {
  Played g;
  zhuye& z = *g.z;
  z.zhuangbei_data.zb_sz.assign(kWenyaoShangxian, zhuangbei{.style = 0, .pinzhi = 4, .shiyong = -1, .jinneng = {39, 38}});
  auto& j = *z.juese_data;
  j.juese_sz.clear();
  for (int32_t id = 0; id < kJueseIdShangxian; ++id)
    j.juese_sz.push_back({.level = 600, .xingxing = 12, .jid = 14, .id = id, .juexing = 40});
  // max_id is the next id to hand out, one past the largest used: ids run from 0 to
  // kJueseIdShangxian - 1.
  j.max_id = kJueseIdShangxian;
  z.nongtian_sz.nongtian_sz.assign(kNongtianShangxian, nongtian{.level = 1, .style = 1});
  std::string why;
  const std::optional<std::string> text = beifen::write_bundle(z.beifen_kuaizhao(), why);
  ASSERT_TRUE(text) << why;
  // Fails if the largest bundle shrinks below half the cap, a sign that the cap no longer fits
  // what play can produce.
  EXPECT_GT(text->size(), beifen::kMaxBundleBytes / 2) << "the byte cap is close to the largest bundle";
  const std::optional<CundangBao> back = beifen::read_bundle(*text, table_sizes(), why);
  ASSERT_TRUE(back) << why;
  EXPECT_TRUE(back->zhuangbei_data == z.zhuangbei_data);
  EXPECT_TRUE(*back->juese == j);
  EXPECT_EQ(back->nongtian_sz.nongtian_sz.size(), kNongtianShangxian);
  // Through the game's own paths: a backup slot and the export.
  ASSERT_TRUE(z.beifen_baocun(&why)) << why;
  z.daochu_cundang();
  z.beifen_dis();
  ASSERT_EQ(z.beifen_zt.beifen_hang.size(), 1u);
  z.beifen_xuanze(0);
  EXPECT_TRUE(z.beifen_zt.beifen_daiding.has_value());
  z.daoru_cundang();
  EXPECT_TRUE(z.beifen_zt.beifen_daiding.has_value());
}

// A record that its own file would refuse makes the whole import refused before anything
// changes: no confirmation is offered, and the files and the game in play stay as they were.
TEST(Bundles, AnImportOfAnOverCapRecordChangesNothing) {
  Played g;
  zhuye& z = *g.z;
  // A bundle as a hostile file would hold it: each record written whole, no cap asked.
  auto bundle_of = [](const CundangBao& b) {
    // A written record may end in newlines; they are stripped so that it can sit as a value inside
    // the bundle's object.
    auto rec = [](const auto& r) {
      std::string t = lv::json::write(r);
      while (!t.empty() && t.back() == '\n') t.pop_back();
      return t;
    };
    return "{\"lumivar_cundang\": 1, \"seq\": 0, \"saved_at\": \"\", \"files\": {\"save.json\": " + rec(b.data) +
           ", \"wupin.json\": " + rec(b.wp_data) + ", \"nongtian.json\": " + rec(b.nongtian_sz) +
           ", \"time.json\": " + rec(b.tima_data) + ", \"juese.json\": " + rec(*b.juese) +
           ", \"zhuangbei.json\": " + rec(b.zhuangbei_data) + ", \"shangdian.json\": " + rec(b.shangdian_data) + "}}";
  };
  {
    // A control: the unspoiled game must be accepted in this hand-made layout, or the refusals
    // below could come from the layout instead of the caps.
    std::string why;
    const std::optional<CundangBao> sound = beifen::read_bundle(bundle_of(z.beifen_kuaizhao()), table_sizes(), why);
    ASSERT_TRUE(sound) << why << ": the hand-made bundle reads when nothing in it is past a cap";
  }
  const struct {
    const char* what;
    std::function<void(CundangBao&)> spoil;
  } cases[] = {
      {"a shop of 40,000 offers", [](CundangBao& b) { b.shangdian_data.sp_sz.assign(40000, shangpin{}); }},
      {"20,000 maps past the chain",
       [](CundangBao& b) { b.data.ditu_sz.resize(b.data.ditu_sz.size() + 20000, ditu{.level = 1}); }},
      {"a map of 50,000 nodes (which its repair would cut back to the map's own)",
       [](CundangBao& b) { b.data.ditu_sz[0].ditu_xj.resize(50000); }},
      {"a node of 200,000 numbers",
       [](CundangBao& b) { b.data.ditu_sz[0].ditu_xj.push_back(ditu_xj{.bat_sz = std::vector<int32_t>(200000, 1)}); }},
  };
  const std::string before = g.save_files();
  const CundangBao in_play = z.beifen_kuaizhao();
  for (const auto& c : cases) {
    // A fresh snapshot for each case keeps the earlier spoiling out, so one cap is exceeded at a
    // time.
    CundangBao b = z.beifen_kuaizhao();
    c.spoil(b);
    std::string why;
    EXPECT_FALSE(beifen::write_bundle(b, why)) << c.what << ": the game never writes a bundle it would refuse";
    // write_bundle has just refused this record, so the file is built by hand to reach the
    // import's own check.
    g.write(beifen::kExportFile, bundle_of(b));
    z.daoru_cundang();
    EXPECT_FALSE(z.beifen_zt.beifen_daiding.has_value()) << c.what;
    EXPECT_FALSE(g.confirm_shown()) << c.what;
    z.beifen_queren();  // nothing is pending, so nothing happens
  }
  EXPECT_EQ(g.save_files(), before);
  EXPECT_TRUE(z.data == in_play.data);
  EXPECT_TRUE(z.shangdian_data == in_play.shangdian_data);
}

TEST(Bundles, ASlotThatCannotBeWrittenIsSkippedAndToldOnce) {
  Played g;
  zhuye& z = *g.z;
  std::filesystem::create_directories(g.path(beifen::slot_file(0)));
  // Six backups share the four working slots, so times 102 to 105 are left. The newest, 105 = 4 *
  // 24 + 9, is the first row.
  for (int i = 0; i < 6; ++i) {
    z.tima_data.time = 100 + i;
    ASSERT_TRUE(z.beifen_baocun());
  }
  // beifen_baocun still succeeds because another slot takes the backup; the skipped slot is looked
  // for on screen after this call.
  z.beifen_jishi();
  EXPECT_TRUE(g.noticed("backup-0.json"));
  z.beifen_dis();
  ASSERT_EQ(z.beifen_zt.beifen_hang.size(), 4u) << "the other four rotate on";
  EXPECT_NE(z.image(slot::img::backup_row(0))->text_child(0)->text.find("0年4天9时"), std::string::npos);
  g.ticks(150);  // the notice has floated away
  ASSERT_TRUE(z.beifen_baocun());
  z.beifen_jishi();
  EXPECT_FALSE(g.noticed("backup-0.json")) << "told once";
}

TEST(Bundles, ANewerVersionsBackupIsKeptAndNotOffered) {
  Played g;
  zhuye& z = *g.z;
  const std::string newer = "{\"lumivar_cundang\": 2, \"seq\": 99, \"saved_at\": \"\", \"files\": {}}";
  g.write(beifen::slot_file(2), newer);
  // Six backups are more than the four other slots hold, so the rotation comes round again and
  // would reach slot 2 if it were not passed over.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(z.beifen_baocun());
  EXPECT_EQ(g.read(beifen::slot_file(2)), newer);
  z.beifen_dis();
  EXPECT_EQ(z.beifen_zt.beifen_hang.size(), 4u);
  for (int32_t s : z.beifen_zt.beifen_hang) EXPECT_NE(s, 2);
}

TEST(Bundles, AFailedSafetyCopyStopsTheResetAndTheRestore) {
  Played g;
  zhuye& z = *g.z;
  for (int k = 0; k < beifen::kSlots; ++k) std::filesystem::create_directories(g.path(beifen::slot_file(k)));
  z.shangdian_data.shuijing = 4321;
  // Memory and disk must agree before the snapshot, or a later difference could be an old unsaved
  // value.
  z.baocun_quanbu();
  const std::string before = g.save_files();
  z.chongkai();
  EXPECT_TRUE(z.juese_data.has_value()) << "nothing was reset";
  EXPECT_EQ(z.shangdian_data.shuijing, 4321);
  EXPECT_TRUE(g.noticed("没有重置"));
  EXPECT_EQ(g.save_files(), before) << "nothing on the disk either";
  // The export has its own file name, so it still works while every slot is blocked.
  z.daochu_cundang();
  // Changed in memory and not saved, so the files must still equal the snapshot after the refused
  // restore.
  z.shangdian_data.shuijing = 1;
  z.daoru_cundang();
  ASSERT_TRUE(z.beifen_zt.beifen_daiding.has_value());
  z.beifen_queren();
  EXPECT_TRUE(z.beifen_zt.beifen_daiding.has_value()) << "kept for another try";
  EXPECT_TRUE(g.noticed("没有恢复"));
  EXPECT_EQ(z.shangdian_data.shuijing, 1);
  EXPECT_EQ(g.save_files(), before);
}

TEST(Bundles, AnImportPastTheByteCapIsRefusedFromItsSize) {
  Played g;
  {
    std::ofstream big(g.path(beifen::kExportFile), std::ios::binary);
    // Seeking past the end and writing one byte gives a file of kMaxBundleBytes + 2 bytes without
    // building that much text in memory.
    big.seekp(static_cast<std::streamoff>(beifen::kMaxBundleBytes) + 1);
    big.put('}');
  }
  g.z->daoru_cundang();
  EXPECT_FALSE(g.z->beifen_zt.beifen_daiding.has_value());
}

}  // namespace
