// The battle speed button and the small file that remembers the player's choice across runs. The
// file is a setting, not a save: backups, export and the full reset leave it alone.

#include <string>

#include <nlohmann/json.hpp>

#include "battle/beisu.h"
#include "engine/log.h"
#include "shell/slots.h"
#include "shell/zhuye.h"

namespace {

constexpr const char* kFile = "battle_speed.json";

}  // namespace

void zhuye::reload_beisu() {
  zhandou_beisu = 1;
  const lv::FileStore& fs = host.files();
  if (fs.entry(kFile) != lv::FileStore::Entry::Absent) {
    std::string err;
    const auto text = fs.entry(kFile) == lv::FileStore::Entry::Regular ? fs.read(kFile, &err, 4096) : std::nullopt;
    const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const nlohmann::json* v = doc.is_object() && doc.contains("beisu") ? &doc["beisu"] : nullptr;
    const int64_t n = v && v->is_number_integer() ? v->get<int64_t>() : 0;
    if (n >= 1 && n <= 4 && beisu::valid(static_cast<int32_t>(n)))
      zhandou_beisu = static_cast<int32_t>(n);
    else
      lv::log::warn(std::string(kFile) + " holds no speed of 1, 2 or 4; battles play at 1x");
  }
  beisu_dis();
}

void zhuye::beisu_qiehuan() {
  zhandou_beisu = beisu::next(zhandou_beisu);
  beisu_dis();
  std::string err;
  if (!host.files().write(kFile, nlohmann::json{{"beisu", zhandou_beisu}}.dump() + "\n", &err))
    lv::log::warn(std::string(kFile) + " cannot be written (" + err + "); the speed holds until the game ends");
}

void zhuye::beisu_dis() { set_text(button(slot::but::battle_speed), 0, std::to_string(zhandou_beisu) + "倍速"); }
