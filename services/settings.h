#pragma once
// The few values that sit outside the game's rules: the rewarded-video placement, the
// age-verification client identifier and whether verification runs. They are read from
// "settings.json" in the data directory; anything missing, damaged or of the wrong form is
// logged and replaced by its default. The desktop stand-ins keep their own sections there.

#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/files.h"

namespace services {

inline constexpr const char* kSettingsFile = "settings.json";

struct Settings {
  std::string ad_code_id = "900000001";               // placeholder placement
  std::string age_client_id = "lumivarplaceholder";  // placeholder client
  bool shiming = false;
};

bool valid_code_id(const std::string& s);    // nine decimal digits
bool valid_client_id(const std::string& s);  // 18 lower-case letters and digits

// The settings file's object; an empty object when the file is missing or damaged (logged).
nlohmann::json settings_document(const lv::FileStore& fs);
Settings read_settings(const nlohmann::json& doc);

void warn_setting(const char* key, const char* what);

// Reads doc[key] into `out` when it is present and `ok` accepts it; otherwise logs (when present)
// and leaves the default. `what` names the value in the log line.
template <class T, class Ok>
void setting(const nlohmann::json& doc, const char* key, T& out, Ok ok, const char* what) {
  if (!doc.is_object() || !doc.contains(key)) return;
  const nlohmann::json& v = doc[key];
  T got{};
  bool fits = false;
  if constexpr (std::is_same_v<T, bool>) {
    fits = v.is_boolean();
  } else if constexpr (std::is_integral_v<T>) {
    fits = v.is_number_integer();
  } else if constexpr (std::is_floating_point_v<T>) {
    fits = v.is_number();
  } else {
    fits = v.is_string();
  }
  if (fits) got = v.get<T>();
  if (fits && ok(got)) {
    out = std::move(got);
    return;
  }
  warn_setting(key, what);
}

inline constexpr auto kAny = [](const auto&) { return true; };

}  // namespace services
