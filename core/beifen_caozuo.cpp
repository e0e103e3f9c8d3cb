#include <algorithm>
#include <cstdint>
#include <ctime>

#include "catalogue/globe.h"
#include "core/beifen.h"
#include "core/json_save_load_module.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/web_page.h"
#include "shell/zhuye.h"

namespace {

// The backup in slot k, when it is there and whole.
std::optional<CundangBao> read_slot(int k) {
  lv::FileStore* fs = JsonSaveLoadModule::store();
  const std::string name = beifen::slot_file(k);
  if (!fs || !fs->exists(name)) return std::nullopt;
  std::string why;
  std::optional<std::string> text = fs->read(name, &why, 8 * lv::json::kMaxBytes);
  std::optional<CundangBao> b = text ? beifen::read_bundle(*text, table_sizes(), why) : std::nullopt;
  if (!b) lv::log::warn("backup " + fs->path(name) + " cannot be used: " + why);
  return b;
}

}  // namespace

CundangBao zhuye::beifen_kuaizhao() const {
  CundangBao b;
  b.data = data;
  b.wp_data = wp_data;
  b.nongtian_sz = nongtian_sz;
  b.juese = juese_data;
  b.tima_data = tima_data;
  b.zhuangbei_data = zhuangbei_data;
  b.shangdian_data = shangdian_data;
  b.saved_at = lv::local_time(std::time(nullptr), "%Y-%m-%d %H:%M");
  return b;
}

void zhuye::beifen_baocun() {
  lv::FileStore* fs = JsonSaveLoadModule::store();
  if (!fs || !juese_data) return;  // before a starter is chosen there is nothing to keep
  // The oldest slot is replaced; a damaged or missing one is used first.
  int64_t newest = 0, oldest = INT64_MAX;
  int slot = -1, oldest_slot = 0;
  for (int k = 0; k < beifen::kSlots; ++k) {
    std::optional<CundangBao> b = read_slot(k);
    if (!b) {
      if (slot < 0) slot = k;
      continue;
    }
    newest = std::max(newest, b->seq);
    if (b->seq < oldest) oldest = b->seq, oldest_slot = k;
  }
  if (slot < 0) slot = oldest_slot;
  CundangBao b = beifen_kuaizhao();
  b.seq = newest + 1;
  std::string err;
  if (!fs->write(beifen::slot_file(slot), beifen::write_bundle(b), &err))
    lv::log::error("cannot write backup " + beifen::slot_file(slot) + ": " + err);
}

void zhuye::beifen_jishi() {
  if (++beifen_miao < beifen::kEveryCountedSeconds) return;
  beifen_miao = 0;
  beifen_baocun();
}

void zhuye::beifen_dis() {
  struct Row {
    int slot;
    CundangBao b;
  };
  std::vector<Row> rows;
  for (int k = 0; k < beifen::kSlots; ++k)
    if (std::optional<CundangBao> b = read_slot(k)) rows.push_back({k, std::move(*b)});
  std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.b.seq > y.b.seq; });
  beifen_hang.clear();
  for (int k = 0; k < beifen::kSlots; ++k) {
    const bool on = k < static_cast<int>(rows.size());
    panel_image_dis(image(slot::img::backup_row(k)), on);
    if (!on) continue;
    beifen_hang.push_back(rows[k].slot);
    set_text(image(slot::img::backup_row(k)), 0,
             "世界时间:" + beifen::world_time_text(rows[k].b.tima_data.time) + "\n" + rows[k].b.saved_at);
  }
  panel_text_dis(text(slot::txt::backup_none), rows.empty());
  if (lv::FileStore* fs = JsonSaveLoadModule::store())
    set_text(text(slot::txt::export_path), 0, "导出与导入的文件: " + fs->path(beifen::kExportFile));
}

void zhuye::beifen_xuanze(int32_t k) {
  if (k < 0 || k >= static_cast<int32_t>(beifen_hang.size())) return;
  beifen_daiding = read_slot(beifen_hang[k]);
  if (!beifen_daiding) {
    text_dis_f("这份备份已损坏,无法恢复");
    beifen_dis();
    return;
  }
  set_text(text(slot::txt::backup_confirm_message), 0,
           "恢复到世界时间" + beifen::world_time_text(beifen_daiding->tima_data.time) +
               "的备份?\n当前进度会被替换。");
  panel_dis(button(slot::but::backup_confirm_panel), 1);
}

void zhuye::daochu_cundang() {
  lv::FileStore* fs = JsonSaveLoadModule::store();
  if (!fs || !juese_data) {
    text_dis_f("还没有可以导出的进度");
    return;
  }
  std::string err;
  if (!fs->write(beifen::kExportFile, beifen::write_bundle(beifen_kuaizhao()), &err)) {
    lv::log::error("cannot export the save: " + err);
    text_dis_f("导出失败");
    return;
  }
  lv::log::info("save exported to " + fs->path(beifen::kExportFile));
  text_dis_f("已导出到" + fs->path(beifen::kExportFile));
  add_xinxi_dis("存档已导出:" + fs->path(beifen::kExportFile));
}

void zhuye::daoru_cundang() {
  // The file is checked whole, then the player is asked to confirm.
  auto check = [this] {
    lv::FileStore* fs = JsonSaveLoadModule::store();
    if (!fs || !fs->exists(beifen::kExportFile)) {
      text_dis_f("没有找到" + (fs ? fs->path(beifen::kExportFile) : std::string(beifen::kExportFile)));
      return;
    }
    std::string why;
    std::optional<std::string> text_in = fs->read(beifen::kExportFile, &why, 8 * lv::json::kMaxBytes);
    beifen_daiding = text_in ? beifen::read_bundle(*text_in, table_sizes(), why) : std::nullopt;
    if (!beifen_daiding) {
      lv::log::warn("import of " + fs->path(beifen::kExportFile) + " refused: " + why);
      text_dis_f("导入的存档已损坏,没有改变任何进度");
      return;
    }
    set_text(text(slot::txt::backup_confirm_message), 0,
             "导入世界时间" + beifen::world_time_text(beifen_daiding->tima_data.time) + "的存档?\n" +
                 fs->path(beifen::kExportFile) + "\n当前进度会被替换。");
    panel_dis(button(slot::but::backup_confirm_panel), 1);
  };
  // In a browser the player picks the file first, and the page puts it where it is read.
  lv::FileStore* fs = JsonSaveLoadModule::store();
  if (fs && lv::page::choose_file(fs->path(beifen::kExportFile), check)) return;
  check();
}

void zhuye::beifen_queren() {
  panel_dis(button(slot::but::backup_confirm_panel), 0);
  if (!beifen_daiding) return;
  if (globe::bating) {
    text_dis_f("战斗中无法恢复存档");
    return;
  }
  CundangBao b = std::move(*beifen_daiding);
  beifen_daiding.reset();
  // The current game is kept as a backup first, so a restore can itself be undone.
  beifen_baocun();
  data = b.data;
  wp_data = b.wp_data;
  nongtian_sz = b.nongtian_sz;
  tima_data = b.tima_data;
  juese_data = b.juese;
  zhuangbei_data = b.zhuangbei_data;
  shangdian_data = b.shangdian_data;
  baocun_quanbu();
  if (!juese_data)
    if (lv::FileStore* fs = JsonSaveLoadModule::store()) fs->remove(record_file<::juese_data>());
  // The game goes on from the files, loaded exactly as at start-up.
  reload_youxi();
  text_dis_f("存档已恢复");
}
