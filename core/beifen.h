#pragma once
// Backups and exported saves: all seven records in one file, so a copy is always complete and
// consistent with itself (it is made from the records in memory, between two ticks), and is
// written atomically like any save. Reading one checks every record before anything may use it:
// each must be what its own file would load, within that file's caps, after its repairs.
//
// A bundle's caps are the sum of its records' caps; the game never writes a bundle past them.
// The rotating set of slots is known from one look at each slot's head at start, then kept in
// memory: a backup reads no slot. A slot made by a newer version of the game is kept as it is and
// not offered; a slot that cannot be written is skipped for the rest of the run.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "core/records.h"
#include "core/save_repair.h"

namespace lv {
class FileStore;
}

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
// The largest bundle play can make (every list at its limit, the widest values) is about 25 MB;
// a file past this is refused from its size alone, before a byte of it is read.
inline constexpr size_t kMaxBundleBytes = 32u << 20;

std::string slot_file(int k);  // "backup-<k>.json"
size_t max_bundle_values();    // the sum of the seven files' caps, and the bundle around them

// The bundle's text; nullopt with `why` when it would be past the caps a bundle is read with.
std::optional<std::string> write_bundle(const CundangBao& b, std::string& why);
// The bundle in `text`, every record read and repaired to the tables; nothing and a reason when
// any part of it is damaged, or would not load from its own file.
std::optional<CundangBao> read_bundle(const std::string& text, const TableSizes& sizes, std::string& why);

inline constexpr int kVersion = 1;      // what this game writes; a higher one is a newer game's
inline constexpr size_t kHeadBytes = 4096;  // a bundle's fields before its files fit in this

// The bundle's fields before its files, read from its head alone (nullopt: not a bundle's head).
struct Head {
  int64_t version = 0, seq = -1;
  std::optional<int32_t> shijian;  // the world time it holds; bundles of old did not say
  std::string saved_at;
};
std::optional<Head> read_head(const std::string& head);

// "X年Y天Z时", as the world clock shows it.
std::string world_time_text(int32_t t);

// One slot of the rotating set, as the list and the rotation know it.
struct Cao {
  enum class Zhuang { Kong, Hao, Huai, Xinban, Xiebujin };  // empty, whole, damaged, newer version, cannot be written
  Zhuang zhuang = Zhuang::Kong;
  int64_t seq = -1;
  int32_t shijian = 0;  // world time it holds
  std::string saved_at;
};

// The set, shared by the game thread and the store's writer thread (which makes the timed
// backups). Every member under `mu`.
struct Caoji {
  std::mutex mu;
  bool known = false;
  std::array<Cao, kSlots> cao;
  std::string notice;  // for the player, once: a slot that was skipped
  bool told = false;
};

// Looks at each slot's head once (not again after), so the set is known.
void kan(Caoji& set, lv::FileStore& fs);
// Writes `b` into the oldest writable slot, skipping (and marking) slots that cannot be written;
// false with `why` when no slot took it. Safe on the writer thread: it waits for nothing.
bool xie(Caoji& set, lv::FileStore& fs, CundangBao b, std::string& why);

}  // namespace beifen
