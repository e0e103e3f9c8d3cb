#pragma once
// What the game asks of an age-verification (minor protection) service. A phone build passes
// the platform's own; the desktop build passes a stand-in (services/desktop/), tests scripted ones.

#include <cstdint>
#include <functional>
#include <string>

namespace services {

struct AgeCheckResult {
  int32_t code = 0;  // 500 admitted; 1000, 1001, 1030, 1095, 9002 refused or broken off
};

struct AgeCheckSetup {
  std::string client_id;  // 18 lower-case letters and digits, from the settings
  bool time_limit = false;
  bool payment_limit = false;
  bool switch_account_button = false;
  std::function<void(const AgeCheckResult&)> on_result;
  std::function<void(const std::string& message)> on_error;
};

class AgeVerificationService {
 public:
  virtual ~AgeVerificationService() = default;
  virtual void initialise(AgeCheckSetup setup) = 0;
  virtual void start_up(bool own_login, const std::string& player_id) = 0;
  virtual int32_t age_limit() = 0;  // of the current user
  virtual void enter_game() = 0;
};

}  // namespace services
