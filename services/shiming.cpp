// Age verification at start-up: the player goes through the service when `shiming` is on; a
// refusal leaves only the quit button, which covers the whole screen.

#include "core/json_save_load_module.h"
#include "engine/log.h"
#include "services/fuwu_bangding.h"

namespace {

// The answers that end play, with what the player is told.
struct Jujue {
  int32_t code;
  const char* text;
};
constexpr Jujue kJujue[] = {
    {.code = 1000, .text = "退出账号"},
    {.code = 1001, .text = "点击切换账号按钮"},
    {.code = 1030, .text = "未成年玩家无法进入游戏"},
    {.code = 1095, .text = "未成年允许游戏弹窗"},
    {.code = 9002, .text = "实名过程中点击了关闭实名窗"},
};
constexpr int32_t kAdmitted = 500;

}  // namespace

void zhuye::shiming_fun() {
  if (!shiming) return;
  if (!shiming_sdk) {
    lv::log::warn("age verification is on but this build has no verification service");
    return;
  }
  auto b = fuwu_bd;
  shiming_sdk->initialise({
      .client_id = shiming_client_id,
      .time_limit = false,
      .payment_limit = false,
      .switch_account_button = false,
      .on_result = [b](const services::AgeCheckResult& r) {
        services::with_controller(b, [&](zhuye& z) { z.shiming_jieguo(r); });
      },
      .on_error = [b](const std::string& m) {
        services::with_controller(b, [&](zhuye& z) { z.shiming_cuowu(m); });
      },
  });
  shiming_sdk->start_up(false, JsonSaveLoadModule::ret_shiming_id(host.rng()));
}

void zhuye::shiming_jieguo(const services::AgeCheckResult& r) {
  if (r.code == kAdmitted) {
    const int32_t age = shiming_sdk ? shiming_sdk->age_limit() : 0;
    if (shiming_sdk) shiming_sdk->enter_game();
    set_text(text(slot::txt::age_result), 0, "玩家年龄:" + std::to_string(age));
    return;
  }
  for (const Jujue& j : kJujue) {
    if (j.code != r.code) continue;
    set_text(text(slot::txt::age_result), 0, j.text);
    lv::Control* quit = button(slot::but::quit_overlay);
    set_text(quit, 1, j.text);  // the overlay repeats the reason above its quit button
    panel_dis(quit, 1);
    return;
  }
}

void zhuye::shiming_cuowu(const std::string&) {}
