#include "core/beifen.h"

#include "core/record_files.h"
#include "core/record_schema.h"
#include "engine/json_io.h"

namespace beifen {

namespace {

constexpr const char* kMark = "lumivar_cundang";
constexpr int kVersion = 1;
// Seven files at their own cap, with room for the bundle around them.
constexpr size_t kMaxBundleBytes = 8 * lv::json::kMaxBytes;

// Record T from its file's entry in the bundle.
template <SavedRecord T>
bool take(const lv::json::Value& files, const TableSizes& sizes, T& into, std::string& why) {
  const char* name = record_file<T>();
  if (!files.contains(name) || !files[name].is_object()) {
    why = std::string(name) + " is missing";
    return false;
  }
  lv::json::Issues is;
  into = T{};
  lv::json::from_json(files[name], into, is, "");
  if (!is.ok()) {
    why = std::string(name) + ": " + is.errors.front();
    return false;
  }
  repair(into, sizes);
  return true;
}

}  // namespace

std::string slot_file(int k) { return "backup-" + std::to_string(k) + ".json"; }

std::string write_bundle(const CundangBao& b) {
  lv::json::Ordered files = lv::json::Ordered::object();
  files[record_file<MyData>()] = lv::json::to_json(b.data);
  files[record_file<wupin_data>()] = lv::json::to_json(b.wp_data);
  files[record_file<nongtian_data>()] = lv::json::to_json(b.nongtian_sz);
  files[record_file<time_data>()] = lv::json::to_json(b.tima_data);
  files[record_file<juese_data>()] = b.juese ? lv::json::to_json(*b.juese) : lv::json::Ordered(nullptr);
  files[record_file<zhuangbei_data>()] = lv::json::to_json(b.zhuangbei_data);
  files[record_file<shangdian_data>()] = lv::json::to_json(b.shangdian_data);
  lv::json::Ordered o = lv::json::Ordered::object();
  o[kMark] = kVersion;
  o["seq"] = b.seq;
  o["saved_at"] = b.saved_at;
  o["files"] = std::move(files);
  return lv::json::dump(o);
}

std::optional<CundangBao> read_bundle(const std::string& text, const TableSizes& sizes, std::string& why) {
  std::optional<lv::json::Value> v = lv::json::parse(text, &why, kMaxBundleBytes);
  if (!v) return std::nullopt;
  if (!v->is_object() || !v->contains(kMark) || !(*v)[kMark].is_number_integer()) {
    why = "not a Lumivar save";
    return std::nullopt;
  }
  if ((*v)[kMark].get<int64_t>() != kVersion) {
    why = "made by another version of the game";
    return std::nullopt;
  }
  CundangBao b;
  if (v->contains("seq") && (*v)["seq"].is_number_integer()) b.seq = (*v)["seq"].get<int64_t>();
  if (v->contains("saved_at") && (*v)["saved_at"].is_string()) b.saved_at = (*v)["saved_at"].get<std::string>();
  if (!v->contains("files") || !(*v)["files"].is_object()) {
    why = "it holds no save files";
    return std::nullopt;
  }
  const lv::json::Value& f = (*v)["files"];
  if (!take(f, sizes, b.data, why) || !take(f, sizes, b.wp_data, why) ||
      !take(f, sizes, b.nongtian_sz, why) || !take(f, sizes, b.tima_data, why) ||
      !take(f, sizes, b.zhuangbei_data, why) ||
      !take(f, sizes, b.shangdian_data, why))
    return std::nullopt;
  if (const char* heroes = record_file<juese_data>(); f.contains(heroes) && !f[heroes].is_null()) {
    b.juese.emplace();
    if (!take(f, sizes, *b.juese, why)) return std::nullopt;
  }
  if (b.data.ditu_sz.empty()) {
    why = "save.json holds no maps";
    return std::nullopt;
  }
  return b;
}

std::string world_time_text(int32_t t) {
  return std::to_string(t / 8760) + "年" + std::to_string(t / 24 % 365) + "天" + std::to_string(t % 24) + "时";
}

}  // namespace beifen
