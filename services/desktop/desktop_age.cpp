/*
 * Plays the part of an age check whose answer comes from the settings. initialise stores the
 * game's handlers and start_up reports to them after a delay, so initialise has to come first.
 */
#include "services/desktop/desktop_age.h"

#include "engine/log.h"
#include "services/settings.h"

namespace services::desktop {

void DesktopAgeVerification::initialise(AgeCheckSetup setup) { setup_ = std::move(setup); }

// Handlers and settings are copied into the routine, so a later initialise does not change an
// answer already under way.
void DesktopAgeVerification::start_up(bool, const std::string&) {
  // The answer comes a moment later on the main thread, as from a verification window.
  host_.after(s_.answer_seconds, [on_result = setup_.on_result, on_error = setup_.on_error, s = s_] {
    // An error does not replace the result: both handlers run, the error first.
    if (!s.error.empty() && on_error) on_error(s.error);
    if (on_result) on_result({.code = s.code});
  });
}

void DesktopAgeVerification::enter_game() {
  entered_ = true;
  lv::log::info("age verification: the player entered the game");
}

AgeSettings read_age_settings(const nlohmann::json& doc) {
  AgeSettings s;
  if (!doc.is_object() || !doc.contains("desktop_age")) return s;
  const nlohmann::json& d = doc["desktop_age"];
  if (!d.is_object()) {
    warn_setting("desktop_age", "an object");
    return s;
  }
  setting(d, "code", s.code, kAny, "a whole number");
  setting(d, "age", s.age, [](int32_t v) { return v >= 0 && v <= 150; }, "an age from 0 to 150");
  setting(d, "error", s.error, kAny, "a text");
  setting(d, "answer_seconds", s.answer_seconds, [](double v) { return v >= 0 && v <= 60; }, "0 to 60 seconds");
  return s;
}

}  // namespace services::desktop
