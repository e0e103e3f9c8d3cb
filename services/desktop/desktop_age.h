#pragma once
// The desktop stand-in for the age-verification service: it answers start-up with the result
// code its settings name (500 admits the player at a settable age), reports an error first when
// asked to, and remembers that the game was entered.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/host.h"
#include "services/age_verification.h"

namespace services::desktop {

struct AgeSettings {
  int32_t code = 500;
  int32_t age = 18;
  std::string error;  // when not empty, reported to the error handler before the result
  double answer_seconds = 0.5;
};

// The "desktop_age" section of the settings document; bad values are logged and left at default.
AgeSettings read_age_settings(const nlohmann::json& doc);

class DesktopAgeVerification : public AgeVerificationService {
 public:
  DesktopAgeVerification(lv::Host& host, const AgeSettings& s) : host_(host), s_(s) {}
  void initialise(AgeCheckSetup setup) override;
  void start_up(bool own_login, const std::string& player_id) override;
  int32_t age_limit() override { return s_.age; }
  void enter_game() override;
  bool entered() const { return entered_; }

 private:
  lv::Host& host_;
  AgeSettings s_;
  AgeCheckSetup setup_;
  bool entered_ = false;
};

}  // namespace services::desktop
