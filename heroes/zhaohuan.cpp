// Summoning ten heroes for contracts of light, the summon level, and buying a gallery hero.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "heroes/zhaohuan_tanchu.h"
#include "shell/zhuye.h"
#include "heroes/xingxing.h"

namespace {

// Summon card frames by star index from 2: blue, gold, red, all half transparent.
constexpr std::array<lv::Color, 3> kuang_c = {{
    {.r = 0, .g = 15 / 255.0f, .b = 1, .a = 125 / 255.0f},
    {.r = 1, .g = 230 / 255.0f, .b = 0, .a = 125 / 255.0f},
    {.r = 1, .g = 3 / 255.0f, .b = 0, .a = 125 / 255.0f},
}};

constexpr int32_t kShici = 10;    // heroes a summon brings
constexpr int32_t kJiage = 500;   // soul crystals a gallery hero costs

// Shards needed to go from level L to L + 1: level 1 costs 4. The sum is done in 64 bits because
// it leaves the int32_t range for the largest levels.
int64_t shengji_xuyao(int32_t L) { return 2 * int64_t{L} + 2; }

// Card positions: two rows of five over the summoning circle.
lv::Vec3 kapian_weizhi(int i) {
  // Centres the five columns on x = 0: card 0 lands at (-392, 150), card 7 at (0, -150).
  constexpr float kW = 196, kH = 300;
  return {(static_cast<float>(i % 5) - 2) * kW, (i < 5 ? 1 : -1) * kH / 2, 0};
}

}  // namespace

void zhuye::zhaohuan_dis() {
  const int32_t L = shangdian_data.zhaohuan_level;
  set_text(text(slot::txt::summon_level), 0, "当前召唤等级:" + std::to_string(L));
  set_text(text(slot::txt::summon_level_cost), 0, "X" + std::to_string(shengji_xuyao(L)));
  set_text(text(slot::txt::summon_contracts_held), 0, "持有: " + globe::int_str(wupin_count(wupin_id::contract)));
}

void zhuye::zhaohuan() {
  // Cards of the previous summon are hidden first, even when this one is then refused.
  for (lv::Control* c : list_button_zhoahuan) panel_dis(c, 0);
  if (wupin_count(wupin_id::contract) < kShici) {
    text_dis_f("很抱歉,光之契约不够啊!");
    return;
  }
  if (!juese_data) return;  // no starter chosen yet: nowhere to put them
  wupin_jian(wupin_id::contract, kShici);
  const int32_t L = shangdian_data.zhaohuan_level;
  // Chance in percent of the better star index: level 1 gives 11, and from level 90 on it stays at
  // 100. The 64-bit sum keeps a very high level from overflowing before the cap applies.
  const int32_t jilv = static_cast<int32_t>(std::min<int64_t>(int64_t{L} + 10, 100));
  const int32_t n = static_cast<int32_t>(globe::juese_gouzao_sz.size());
  auto& j = *juese_data;
  for (int32_t i = 0; i < kShici; ++i) {
    const int32_t jid = host.rng().range(0, n);
    // At level 1 a roll of 1 to 11 gives index 4, five gold stars, and a higher one gives index 3,
    // four gold stars.
    const int32_t x = host.rng().range(1, 101) <= jilv ? 4 : 3;
    // max_id is the next free id, not the highest in use, so it is taken first and raised
    // afterwards. Every place that adds a hero has to do the same or ids would repeat.
    j.juese_sz.push_back({.level = 1, .xingxing = x, .jid = jid, .id = j.max_id, .juexing = 0});
    j.max_id += 1;
    DelayOperation(i, jid, x);
  }
  JsonSaveLoadModule::SaveData(j);
  JsonSaveLoadModule::SaveData(wp_data);
  zhaohuan_dis();
}

// Only shows a hero who is already in the roster. Card i appears i / 2 seconds after the summon,
// so card 3 comes at 1.5 s and the last of ten at 4.5 s. The arguments are captured by value
// because the summoning loop has ended by then.
void zhuye::DelayOperation(int32_t i, int32_t jid, int32_t xingxing) {
  host.after(i * 1000 / 2000.0, [this, i, jid, xingxing] {
    if (i < 0 || i >= static_cast<int32_t>(list_button_zhoahuan.size())) return;
    lv::Control* card = list_button_zhoahuan[i];
    set_picture(card, 1, "juese/" + std::to_string(jid));
    // Star index 3 picks the gold frame and 4 the red one; the clamp sends values outside 2 to 4
    // to the nearest frame.
    if (lv::Control* kuang = card->image_child(2))
      kuang->color = kuang_c[std::clamp(xingxing - 2, 0, static_cast<int32_t>(kuang_c.size()) - 1)];
    set_text(card, 0, xingxing_color[std::clamp(xingxing, 0, 15)]);
    const auto& cat = globe::juese_gouzao_sz;
    set_text(card, 1, jid >= 0 && jid < static_cast<int32_t>(cat.size()) ? cat[jid].name : std::string());
    card->pos = kapian_weizhi(i);
    // The behaviour is added the first time a card is used and restarted after that, so repeated
    // summons do not stack several pops on one card.
    auto* pop = card->behaviour<zhaohuan_tanchu>();
    if (!pop) pop = static_cast<zhaohuan_tanchu*>(card->add_behaviour(std::make_unique<zhaohuan_tanchu>()));
    pop->kaishi();
    panel_dis(card, 1);
  });
}

void zhuye::zhaohuan_shengji() {
  const int32_t L = shangdian_data.zhaohuan_level;
  const int64_t c = shengji_xuyao(L);
  // The level limit keeps the cost within int32_t for the cast below: level 1073741822 costs
  // 2147483646, while the next would need 2147483648.
  if (wupin_count(wupin_id::summon_shard) < c || L >= 1073741823) {
    text_dis_f("召唤碎片不够啊!");
    return;
  }
  wupin_jian(wupin_id::summon_shard, static_cast<int32_t>(c));
  shangdian_data.zhaohuan_level = L + 1;
  zhaohuan_dis();
  chushihua_red();
  JsonSaveLoadModule::SaveData(wp_data);
  JsonSaveLoadModule::SaveData(shangdian_data);
}

void zhuye::juese_gm() {
  if (juese_chakan_int != 1) return;  // only the gallery's detail panel sells
  if (wupin_count(wupin_id::soul_crystal) < kJiage) {
    text_dis_f("魂晶不够啊");
    return;
  }
  // Tested before the crystals are taken, so a missing roster or an invalid gallery index costs
  // nothing.
  if (!juese_data || tijian_int < 0 || tijian_int >= static_cast<int32_t>(globe::juese_gouzao_sz.size())) return;
  wupin_jian(wupin_id::soul_crystal, kJiage);
  auto& j = *juese_data;
  j.juese_sz.push_back({.level = 1, .xingxing = 4, .jid = tijian_int, .id = j.max_id, .juexing = 0});
  j.max_id += 1;
  text_dis_f("购买成功");
  JsonSaveLoadModule::SaveData(j);
  JsonSaveLoadModule::SaveData(wp_data);
  juese_tujian();  // her card now carries the owned mark
}
