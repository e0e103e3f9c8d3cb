/*
 * Loads the settings file and picks the known values out of it, so that a bad file or value costs
 * a warning and never stops the game. settings_document yields a JSON object in every case, empty
 * when there is nothing usable, and read_settings checks each key on its own. One wrong value
 * therefore leaves the others in force.
 */
#include "services/settings.h"

#include <algorithm>

#include "engine/log.h"

namespace services {

namespace {

// The length must match exactly, so an empty text fails for 9 and for 18.
bool all_of(const std::string& s, size_t n, bool (*ok)(char)) {
  return s.size() == n && std::all_of(s.begin(), s.end(), ok);
}
bool digit(char c) { return c >= '0' && c <= '9'; }
bool lower_or_digit(char c) { return digit(c) || (c >= 'a' && c <= 'z'); }

}  // namespace

bool valid_code_id(const std::string& s) { return all_of(s, 9, digit); }
bool valid_client_id(const std::string& s) { return all_of(s, 18, lower_or_digit); }

void warn_setting(const char* key, const char* what) {
  lv::log::warn(std::string(kSettingsFile) + ": \"" + key + "\" must be " + what + "; the default is used");
}

nlohmann::json settings_document(const lv::FileStore& fs) {
  if (!fs.exists(kSettingsFile)) return nlohmann::json::object();
  std::string err;
  const auto text = fs.read(kSettingsFile, &err, 1 << 20);
  if (!text) {
    lv::log::warn(std::string(kSettingsFile) + " cannot be read (" + err + "); every setting keeps its default");
    return nlohmann::json::object();
  }
  // The last argument turns parse exceptions off; damaged text comes back as a discarded value,
  // tested next.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    lv::log::warn(std::string(kSettingsFile) + " is not a JSON object; every setting keeps its default");
    return nlohmann::json::object();
  }
  return doc;
}

Settings read_settings(const nlohmann::json& doc) {
  Settings s;
  setting(doc, "ad_code_id", s.ad_code_id, valid_code_id, "a text of nine digits");
  setting(doc, "age_client_id", s.age_client_id, valid_client_id, "a text of 18 lower-case letters and digits");
  setting(doc, "shiming", s.shiming, kAny, "true or false");
  return s;
}

}  // namespace services
