#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/beifen.h"
#include "core/record_rules.h"
#include "core/save_repair.h"
#include "shell/game_rig.h"

namespace {

// A started game with a chosen starter, so there is progress to keep.
struct Played : GameRig {
  Played() {
    start();
    z->xuanze_juese(0);
  }
  bool confirm_shown() const { return z->button(slot::but::backup_confirm_panel)->group.alpha > 0; }
  // Whether a notice holding `part` is on screen.
  bool noticed(const std::string& part) const {
    for (lv::Control* n : z->texts_list)
      if (n->group.alpha > 0 && n->text_child(1) && n->text_child(1)->text.find(part) != std::string::npos) return true;
    return false;
  }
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
  g.ticks(299 * 50);
  EXPECT_FALSE(g.has(beifen::slot_file(0)));
  g.ticks(50);
  ASSERT_TRUE(g.has(beifen::slot_file(0)));
  const int32_t saved_time = z.tima_data.time;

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
  for (int i = 0; i < 7; ++i) {
    z.tima_data.time = 100 + i;
    z.beifen_baocun();
  }
  z.beifen_dis();
  ASSERT_EQ(z.beifen_zt.beifen_hang.size(), 5u);
  const char* shown[] = {"0年4天10时", "0年4天9时", "0年4天8时", "0年4天7时", "0年4天6时"};
  for (int k = 0; k < 5; ++k)
    EXPECT_NE(z.image(slot::img::backup_row(k))->text_child(0)->text.find(shown[k]), std::string::npos) << k;
}

TEST(Backups, AResetKeepsABackupOfWhatItDeletes) {
  Played g;
  g.z->shangdian_data.shuijing = 4321;
  g.z->chongkai();
  EXPECT_FALSE(g.z->juese_data.has_value());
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
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  const std::string cases[] = {
      "not json at all",
      good.substr(0, good.size() / 2),
      with("\"lumivar_cundang\": 1", "\"lumivar_cundang\": 2"),
      with("\"lumivar_cundang\"", "\"other_game\""),
      with("\"wupin.json\"", "\"wupin.bak\""),
      with("\"shuijing\": 5000", "\"shuijing\": \"lots\""),
      with("\"ditu_in\": 0", "\"ditu_in\": 1e40"),
  };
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
  g.host->files().flush();
  const uint64_t after_buy = w.commits();
  EXPECT_NE(g.read("shangdian.json").find("\"shuijing\": " + std::to_string(z.shangdian_data.shuijing)), std::string::npos);
  ASSERT_LT(z.shangdian_data.shuijing, 100000) << "the offer was bought";

  z.button(slot::but::reset_confirm)->click();
  g.host->files().flush();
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
  j.max_id = kJueseIdShangxian;
  z.nongtian_sz.nongtian_sz.assign(kNongtianShangxian, nongtian{.level = 1, .style = 1});
  std::string why;
  const std::optional<std::string> text = beifen::write_bundle(z.beifen_kuaizhao(), why);
  ASSERT_TRUE(text) << why;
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

// A record that its own file would refuse makes the whole import refused, and nothing changes.
TEST(Bundles, AnImportOfAnOverCapRecordChangesNothing) {
  Played g;
  zhuye& z = *g.z;
  CundangBao b = z.beifen_kuaizhao();
  b.shangdian_data.sp_sz.assign(40000, shangpin{});
  std::string why;
  const std::optional<std::string> text = beifen::write_bundle(b, why);
  EXPECT_FALSE(text) << "the game never writes a bundle it would refuse";
  // Made by hand, as a hostile file would be.
  std::string shop = "{\"sp_sz\": [";
  for (int i = 0; i < 40000; ++i) shop += std::string(i ? "," : "") + "{\"shuliang\": 5, \"wid\": 1, \"zhekou\": 5}";
  shop += "], \"shuijing\": 1, \"time\": 0, \"zhaohuan_level\": 0, \"nt_add\": 0, \"gg\": 0, \"nandu\": 0}";
  b.shangdian_data = {};
  std::string whole = beifen::write_bundle(b, why).value();
  const size_t at = whole.find("\"shangdian.json\": ");
  ASSERT_NE(at, std::string::npos);
  whole = whole.substr(0, at) + "\"shangdian.json\": " + shop + "\n}\n}\n";
  g.write(beifen::kExportFile, whole);
  const std::string before = g.read("shangdian.json");
  z.daoru_cundang();
  EXPECT_FALSE(z.beifen_zt.beifen_daiding.has_value());
  EXPECT_EQ(g.read("shangdian.json"), before);
}

TEST(Bundles, ASlotThatCannotBeWrittenIsSkippedAndToldOnce) {
  Played g;
  zhuye& z = *g.z;
  std::filesystem::create_directories(g.path(beifen::slot_file(0)));
  for (int i = 0; i < 6; ++i) {
    z.tima_data.time = 100 + i;
    ASSERT_TRUE(z.beifen_baocun());
  }
  z.beifen_jishi();
  EXPECT_TRUE(g.noticed("backup-0.json"));
  z.beifen_dis();
  ASSERT_EQ(z.beifen_zt.beifen_hang.size(), 4u) << "the other four rotate on";
  EXPECT_NE(z.image(slot::img::backup_row(0))->text_child(0)->text.find("0年4天9时"), std::string::npos);
}

TEST(Bundles, ANewerVersionsBackupIsKeptAndNotOffered) {
  Played g;
  zhuye& z = *g.z;
  const std::string newer = "{\"lumivar_cundang\": 2, \"seq\": 99, \"saved_at\": \"\", \"files\": {}}";
  g.write(beifen::slot_file(2), newer);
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
  z.chongkai();
  EXPECT_TRUE(z.juese_data.has_value()) << "nothing was reset";
  EXPECT_EQ(z.shangdian_data.shuijing, 4321);
  EXPECT_TRUE(g.noticed("没有重置"));
  z.daochu_cundang();
  z.daoru_cundang();
  ASSERT_TRUE(z.beifen_zt.beifen_daiding.has_value());
  z.beifen_queren();
  EXPECT_TRUE(z.beifen_zt.beifen_daiding.has_value()) << "kept for another try";
  EXPECT_TRUE(g.noticed("没有恢复"));
}

TEST(Bundles, AnImportPastTheByteCapIsRefusedFromItsSize) {
  Played g;
  {
    std::ofstream big(g.path(beifen::kExportFile), std::ios::binary);
    big.seekp(static_cast<std::streamoff>(beifen::kMaxBundleBytes) + 1);
    big.put('}');
  }
  g.z->daoru_cundang();
  EXPECT_FALSE(g.z->beifen_zt.beifen_daiding.has_value());
}

}  // namespace
