// Levelling the hero on the detail panel: experience and gold, up to its stars' level cap, one
// level at a time or in a batch of such levels.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

namespace {
}  // namespace

int32_t zhuye::shengji_need_jy(int32_t sz) { return sz * sz * 100; }
int32_t zhuye::shengji_need_jb(int32_t sz) { return sz * sz * 100; }

int32_t zhuye::shengji_shangxian(const juese& h) {
  const auto& caps = globe::shengxing_int;
  return caps[std::clamp<int32_t>(std::max(h.xingxing, 4) - 4, 0, static_cast<int32_t>(caps.size()) - 1)];
}

int32_t zhuye::shengji_cishu(const juese& h, int32_t n) {
  return std::clamp(shengji_shangxian(h) - h.level, 0, std::max(n, 0));
}

int64_t zhuye::shengji_feiyong(const juese& h, int32_t n) {
  int64_t k = 0;
  for (int32_t L = h.level, e = h.level + shengji_cishu(h, n); L < e; ++L) k += shengji_need_jy(L);
  return k;
}

const char* zhuye::shengji_yiji(juese& h) {
  const int32_t L = h.level;
  if (L >= shengji_shangxian(h)) return "请先升星,才能继续升级.";
  const int32_t jy = shengji_need_jy(L), jb = shengji_need_jb(L);
  if (wupin_count(wupin_id::experience) < jy) return "经验不够啊";
  if (wupin_count(wupin_id::gold) < jb) return "金币不够啊";
  wupin_jian(wupin_id::experience, jy);
  wupin_jian(wupin_id::gold, jb);
  h.level = L + 1;
  if (h.level > juese_data->max_level) juese_data->max_level = h.level;
  return nullptr;
}

void zhuye::shengji() { shengji_piliang(1); }

void zhuye::shengji_piliang(int32_t n) {
  juese* h = xuanzhong_juese();
  if (!h || juese_chakan_int != 0) return;
  if (n == kDaoShangxian) n = std::max(shengji_cishu(*h, shengji_shangxian(*h)), 1);
  int32_t done = 0;
  for (; done < n; ++done)
    if (const char* jujue = shengji_yiji(*h)) {
      text_dis_f(jujue);  // the first refusal ends the batch, told once
      break;
    }
  if (done == 0) return;
  juese_xq_dis();
  // The batch is one action: its files are written once, after its last level.
  JsonSaveLoadModule::SaveData(*juese_data);
  JsonSaveLoadModule::SaveData(wp_data);
}

void zhuye::shengji_dis(const juese& h) {
  const int64_t jinbi = wupin_count(wupin_id::gold), jinyan = wupin_count(wupin_id::experience);
  struct Anniu {
    slot::Button b;
    int32_t n;
  };
  const Anniu anniu[] = {{slot::but::level_up, 1},
                         {slot::but::level_up_10, 10},
                         {slot::but::level_up_max, shengji_shangxian(h)}};
  for (const Anniu& a : anniu) {
    lv::Control* b = button(a.b);
    if (!b) continue;
    panel_dis(b, 1);
    lv::Control* t = b->text_child(1);
    if (!t) continue;
    if (shengji_cishu(h, a.n) == 0) {
      t->text = "已到上限";
      t->color = {0.48f, 0.45f, 0.42f, 1};
      continue;
    }
    // What the batch costs, in experience and in gold alike; red while the player lacks it.
    const int64_t k = shengji_feiyong(h, a.n);
    t->text = "需" + globe::int_str(k);
    t->color = jinbi >= k && jinyan >= k ? lv::Color{122 / 255.0f, 74 / 255.0f, 18 / 255.0f, 1}
                                        : lv::Color{200 / 255.0f, 30 / 255.0f, 30 / 255.0f, 1};
  }
}
