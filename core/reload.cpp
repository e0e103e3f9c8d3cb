#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "engine/log.h"
#include "shell/zhuye.h"

TableSizes table_sizes() {
  TableSizes t;
  t.maps = static_cast<int32_t>(globe::ditu_gouzao_sz.size());
  t.items = static_cast<int32_t>(globe::wupin_gouzao_sz.size());
  t.heroes = static_cast<int32_t>(globe::juese_gouzao_sz.size());
  return t;
}

namespace {

// Loads one record. A damaged file has been kept aside by the store; the player is told and the
// record starts from its defaults, exactly as if the file were missing.
template <class T>
std::optional<T> load(zhuye& z) {
  LoadResult<T> r = JsonSaveLoadModule::LoadData<T>(table_sizes());
  if (r.status == LoadStatus::Damaged) z.text_dis_f(r.message);
  if (!r.found()) return std::nullopt;
  // A repair is written back at once, so the next start finds the file sound.
  if (!r.repairs.empty()) JsonSaveLoadModule::SaveData(r.record);
  return std::move(r.record);
}

// The file's record, or a new one with the defaults; true when the file had it.
template <class T>
bool load_into(zhuye& z, T& into) {
  std::optional<T> found = load<T>(z);
  into = found ? std::move(*found) : T{};
  return found.has_value();
}

}  // namespace

void zhuye::reload_chishu() {
  wp_data = wupin_data{};
  reload_time();
  reload();
  reload_wp();
  reload_juese();
  reload_nongtian();
  reload_zhuangbei();
  reload_shangdian();
  nongtian_jiancha();
  add_xinxi_dis("欢迎来到Lumivar.");
  chushihua_red();
}

void zhuye::reload_time() {
  const bool found = load_into(*this, tima_data);
  if (!found) tima_data.time = 10;
  globe::time_js = 10;
  time_dis();
  if (!found) JsonSaveLoadModule::SaveData(tima_data);
}

void zhuye::reload() {
  const bool found = load_into(*this, data);
  const size_t maps = globe::ditu_gouzao_sz.size();
  if (!found || data.ditu_sz.size() < maps) {
    for (size_t i = data.ditu_sz.size(); i < maps; ++i) data.ditu_sz.push_back(xin_ditu(static_cast<int32_t>(i)));
    JsonSaveLoadModule::SaveData(data);
  }
  ditu_dis();
}

void zhuye::reload_wp() {
  if (!load_into(*this, wp_data)) JsonSaveLoadModule::SaveData(wp_data);
}

void zhuye::reload_juese() {
  juese_data = load<::juese_data>(*this);
  if (juese_data) return;
  // The choice shows the catalogue's first three heroines: portrait image 1, class icon image 2,
  // name text 0.
  for (int j = 0; j < 3 && j < static_cast<int>(globe::juese_gouzao_sz.size()); ++j) {
    const juese_gouzao& h = globe::juese_gouzao_sz[j];
    set_picture(button(slot::but::starter(j)), 1, "juese/" + std::to_string(j));
    set_picture(button(slot::but::starter(j)), 2, "zy" + std::to_string(h.zhiye));
    set_text(button(slot::but::starter(j)), 0, h.name);
  }
  panel_dis(button(slot::but::starter_panel), 1);
}

void zhuye::reload_nongtian() {
  load_into(*this, nongtian_sz);
  while (nongtian_sz.chengjiu_sz.size() < globe::list_chengjiu.size()) nongtian_sz.chengjiu_sz.push_back(1);
  JsonSaveLoadModule::SaveData(nongtian_sz);
}

void zhuye::reload_zhuangbei() {
  const bool found = load_into(*this, zhuangbei_data);
  const std::vector<std::string> loose = repair_owners(zhuangbei_data, juese_data ? &*juese_data : nullptr);
  if (!loose.empty())
    lv::log::warn("repaired zhuangbei.json: " + loose.front() +
                  (loose.size() > 1 ? " (and " + std::to_string(loose.size() - 1) + " more like it)" : ""));
  if (!found || !loose.empty()) JsonSaveLoadModule::SaveData(zhuangbei_data);
}

void zhuye::reload_shangdian() {
  if (load_into(*this, shangdian_data)) return;
  shangdian_data.shuijing += 5000;
  shangdian_shuaxin();
}
