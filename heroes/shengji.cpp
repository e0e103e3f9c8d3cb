// Levelling the hero on the detail panel: experience and gold, up to its stars' level cap.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

namespace {
constexpr int32_t kJinyan = 0;  // experience
constexpr int32_t kJinbi = 4;   // gold
}  // namespace

int32_t zhuye::shengji_need_jy(int32_t sz) { return sz * sz * 100; }
int32_t zhuye::shengji_need_jb(int32_t sz) { return sz * sz * 100; }

void zhuye::shengji() {
  juese* h = xuanzhong_juese();
  if (!h || juese_chakan_int != 0) return;
  const auto& caps = globe::shengxing_int;
  const int32_t c = caps[std::clamp<int32_t>(std::max(h->xingxing, 4) - 4, 0, static_cast<int32_t>(caps.size()) - 1)];
  const int32_t L = h->level;
  if (L >= c) {
    text_dis_f("请先升星,才能继续升级.");
    return;
  }
  const int32_t jy = shengji_need_jy(L), jb = shengji_need_jb(L);
  if (wupin_count(kJinyan) < jy) {
    text_dis_f("经验不够啊");
    return;
  }
  if (wupin_count(kJinbi) < jb) {
    text_dis_f("金币不够啊");
    return;
  }
  wupin_jian(kJinyan, jy);
  wupin_jian(kJinbi, jb);
  h->level = L + 1;
  if (h->level > juese_data->max_level) juese_data->max_level = h->level;
  juese_xq_dis();
  JsonSaveLoadModule::SaveData(*juese_data);
  JsonSaveLoadModule::SaveData(wp_data);
}
