#pragma once
// Backups and exported saves: all seven records in one file, so a copy is always complete and
// consistent with itself (it is made from the records in memory, between two ticks), and is
// written atomically like any save. Reading one checks every record before anything may use it.

#include <cstdint>
#include <optional>
#include <string>

#include "core/records.h"
#include "core/save_repair.h"

// Everything one backup holds. `juese` is absent for a save made before a starter was chosen.
struct CundangBao {
  MyData data;
  wupin_data wp_data;
  nongtian_data nongtian_sz;
  std::optional<::juese_data> juese;
  time_data tima_data;
  ::zhuangbei_data zhuangbei_data;
  ::shangdian_data shangdian_data;
  std::string saved_at;  // local wall-clock time when it was made, for the list
  int64_t seq = 0;       // rotation order: the newest backup has the highest number
};

namespace beifen {

inline constexpr int kSlots = 5;                       // the rotating set
inline constexpr int kEveryCountedSeconds = 300;      // five minutes of play
inline constexpr const char* kExportFile = "lumivar-export.json";

std::string slot_file(int k);  // "backup-<k>.json"

std::string write_bundle(const CundangBao& b);
// The bundle in `text`, every record read and repaired to the tables; nothing and a reason when
// any part of it is damaged.
std::optional<CundangBao> read_bundle(const std::string& text, const TableSizes& sizes, std::string& why);

// "X年Y天Z时", as the world clock shows it.
std::string world_time_text(int32_t t);

}  // namespace beifen
