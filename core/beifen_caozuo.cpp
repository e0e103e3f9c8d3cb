#include <algorithm>
#include <cstdint>
#include <ctime>

#include "battle/zhandou.h"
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
  std::optional<std::string> text = fs->read(name, &why, beifen::kMaxBundleBytes);
  std::optional<CundangBao> b = text ? beifen::read_bundle(*text, table_sizes(), why) : std::nullopt;
  if (!b) lv::log::warn("backup " + fs->path(name) + " cannot be used: " + why);
  return b;
}

}  // namespace

beifen::Caoji& zhuye::beifen_ji() {
  if (!beifen_zt.beifen_caoji) beifen_zt.beifen_caoji = std::make_shared<beifen::Caoji>();
  if (lv::FileStore* fs = JsonSaveLoadModule::store()) beifen::kan(*beifen_zt.beifen_caoji, *fs);
  return *beifen_zt.beifen_caoji;
}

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

bool zhuye::beifen_baocun(std::string* why) {
  lv::FileStore* fs = JsonSaveLoadModule::store();
  if (!fs || !juese_data) return true;  // before a starter is chosen there is nothing to keep
  beifen::Caoji& set = beifen_ji();
  fs->flush();  // a timed backup on its way lands first
  std::string err;
  if (beifen::xie(set, *fs, beifen_kuaizhao(), err)) return true;
  lv::log::error("cannot write a backup: " + err);
  if (why) *why = err;
  return false;
}

void zhuye::beifen_jishi() {
  // A slot the writer had to skip is told once.
  if (beifen_zt.beifen_caoji) {
    std::string notice;
    {
      std::lock_guard<std::mutex> lock(beifen_zt.beifen_caoji->mu);
      if (!beifen_zt.beifen_caoji->told && !beifen_zt.beifen_caoji->notice.empty()) {
        notice = std::move(beifen_zt.beifen_caoji->notice);
        beifen_zt.beifen_caoji->told = true;
      }
    }
    if (!notice.empty()) text_dis_f(notice);
  }
  if (++beifen_zt.beifen_miao < beifen::kEveryCountedSeconds) return;
  beifen_zt.beifen_miao = 0;
  lv::FileStore* fs = JsonSaveLoadModule::store();
  if (!fs || !juese_data) return;
  // The game thread only copies the records; the bundle is made and written on the writer's thread.
  beifen_ji();
  fs->on_writer([set = beifen_zt.beifen_caoji, fs, b = beifen_kuaizhao()]() mutable {
    std::string err;
    if (!beifen::xie(*set, *fs, std::move(b), err)) lv::log::error("cannot write a backup: " + err);
  });
}

void zhuye::beifen_dis() {
  beifen::Caoji& set = beifen_ji();
  std::vector<std::pair<int, beifen::Cao>> rows;
  {
    std::lock_guard<std::mutex> lock(set.mu);
    for (int k = 0; k < beifen::kSlots; ++k)
      if (set.cao[k].zhuang == beifen::Cao::Zhuang::Hao) rows.push_back({k, set.cao[k]});
  }
  std::sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.second.seq > y.second.seq; });
  beifen_zt.beifen_hang.clear();
  for (int k = 0; k < beifen::kSlots; ++k) {
    const bool on = k < static_cast<int>(rows.size());
    panel_image_dis(image(slot::img::backup_row(k)), on);
    if (!on) continue;
    beifen_zt.beifen_hang.push_back(rows[k].first);
    set_text(image(slot::img::backup_row(k)), 0,
             "世界时间:" + beifen::world_time_text(rows[k].second.shijian) + "\n" + rows[k].second.saved_at);
  }
  panel_text_dis(text(slot::txt::backup_none), rows.empty());
  if (lv::FileStore* fs = JsonSaveLoadModule::store())
    set_text(text(slot::txt::export_path), 0, "导出与导入的文件: " + fs->path(beifen::kExportFile));
}

void zhuye::beifen_xuanze(int32_t k) {
  if (k < 0 || k >= static_cast<int32_t>(beifen_zt.beifen_hang.size())) return;
  beifen_zt.beifen_daiding = read_slot(beifen_zt.beifen_hang[k]);
  if (!beifen_zt.beifen_daiding) {
    text_dis_f("这份备份已损坏,无法恢复");
    {
      std::lock_guard<std::mutex> lock(beifen_ji().mu);
      beifen_zt.beifen_caoji->cao[beifen_zt.beifen_hang[k]] = beifen::Cao{};
      beifen_zt.beifen_caoji->cao[beifen_zt.beifen_hang[k]].zhuang = beifen::Cao::Zhuang::Huai;
    }
    beifen_dis();
    return;
  }
  set_text(text(slot::txt::backup_confirm_message), 0,
           "恢复到世界时间" + beifen::world_time_text(beifen_zt.beifen_daiding->tima_data.time) +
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
  std::optional<std::string> text_out = beifen::write_bundle(beifen_kuaizhao(), err);
  if (!text_out || !fs->write(beifen::kExportFile, *text_out, &err)) {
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
    // A file past the bundle's byte cap is refused from its size, before it is read.
    std::optional<std::string> text_in = fs->read(beifen::kExportFile, &why, beifen::kMaxBundleBytes);
    beifen_zt.beifen_daiding = text_in ? beifen::read_bundle(*text_in, table_sizes(), why) : std::nullopt;
    if (!beifen_zt.beifen_daiding) {
      lv::log::warn("import of " + fs->path(beifen::kExportFile) + " refused: " + why);
      text_dis_f("导入的存档已损坏,没有改变任何进度");
      return;
    }
    set_text(text(slot::txt::backup_confirm_message), 0,
             "导入世界时间" + beifen::world_time_text(beifen_zt.beifen_daiding->tima_data.time) + "的存档?\n" +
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
  if (!beifen_zt.beifen_daiding) return;
  if (dangqian_zhandou().bating) {
    text_dis_f("战斗中无法恢复存档");
    return;
  }
  // The current game is kept as a backup first, so a restore can itself be undone; without
  // that copy nothing is replaced, and the choice stays for another try.
  if (!beifen_baocun()) {
    text_dis_f("无法先备份当前进度,存档没有恢复。请检查存储空间后重试");
    return;
  }
  CundangBao b = std::move(*beifen_zt.beifen_daiding);
  beifen_zt.beifen_daiding.reset();
  JsonSaveLoadModule::Dongzuo action;  // the seven files of the restored game, whole
  data = b.data;
  wp_data = b.wp_data;
  nongtian_sz = b.nongtian_sz;
  tima_data = b.tima_data;
  juese_data = b.juese;
  zhuangbei_data = b.zhuangbei_data;
  shangdian_data = b.shangdian_data;
  baocun_quanbu();
  if (!juese_data) JsonSaveLoadModule::DeleteData<::juese_data>();
  // The game goes on from the files, loaded exactly as at start-up.
  reload_youxi();
  text_dis_f("存档已恢复");
}
