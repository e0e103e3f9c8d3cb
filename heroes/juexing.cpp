// Awakening: stones raise a heroine's awakening level, bounded by her stars; the level opens her
// emblem sockets and adds flat attack and hit points and a little damage.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "core/record_rules.h"
#include "heroes/wenyao_guize.h"
#include "shell/zhuye.h"

namespace {


// The price grows by five stones a level: 105 to leave level 0, 155 to leave level 10.
int32_t juexing_xiaohao(int32_t j) { return 5 * j + 105; }

}  // namespace

int32_t zhuye::juexing_shangxian(int32_t xingxing) { return juexing_ding(xingxing); }

void zhuye::juexing_shuaxin() {
  const juese* h = xuanzhong_juese();
  if (!h) return;
  const int32_t j = h->juexing;
  set_text(text(slot::txt::awaken_attack), 0, "+" + std::to_string(j * globe::xishu[0] * 10));
  set_text(text(slot::txt::awaken_hp), 0, "+" + std::to_string(j * globe::xishu[2] * 10));
  // Integer division adds one percent per five full levels, so level 14 shows +2%.
  set_text(text(slot::txt::awaken_damage), 0, "+" + std::to_string(j / 5) + "%");
  set_text(text(slot::txt::awaken_level), 0,
           "当前觉醒等级:  " + std::to_string(j) + "/" + std::to_string(juexing_shangxian(h->xingxing)));
  for (int32_t s = 0; s < wenyao::kSockets; ++s) {
    lv::Control* b = button(slot::but::socket(s));
    if (!b) continue;
    // Child 3 is shown while the socket is still closed. At level 12 the needs of 5 and 10 are
    // met, so it stays on the last two sockets only.
    panel_image_dis(b->image_child(3), j < wenyao::juexing_mw_sz[s] ? 1 : 0);
    // The code joins owner and socket: hero 7, socket 2 gives 200007. A negative result means no
    // emblem carries that code, and the empty picture is used.
    const int32_t e = ret_wenyao_tf(wenyao::socket_code(h->id, s));
    set_picture(b, 1, e < 0 ? "miwen_h" : "wenyao" + std::to_string(zhuangbei_data.zb_sz[e].pinzhi));
  }
}

void zhuye::juexing_xq() {
  const juese* h = xuanzhong_juese();
  if (!h) return;
  set_text(text(slot::txt::awaken_confirm_level), 0, "当前觉醒等级:" + std::to_string(h->juexing));
  set_text(text(slot::txt::awaken_confirm_stones), 0,
           std::to_string(wupin_count(wupin_id::awakening_stone)) + "/" + std::to_string(juexing_xiaohao(h->juexing)));
  set_picture(image(slot::img::awaken_stone), 0, "wid10");
}

void zhuye::juexing_send() {
  juese* h = xuanzhong_juese();
  if (!h) return;
  const int32_t j = h->juexing;
  const int32_t top = juexing_shangxian(h->xingxing);
  // A star count that allows no awakening gives a limit of zero or less and is refused like a
  // reached limit.
  if (top <= 0 || j >= top) {
    text_dis_f("抱歉,需要升星才能继续觉醒.");
    return;
  }
  const int32_t cost = juexing_xiaohao(j);
  if (wupin_count(wupin_id::awakening_stone) < cost) {
    text_dis_f("觉醒石不够啊!");
    return;
  }
  // The checks above return before anything changes. From here the stones and the level change
  // together, and both records are saved, since a save of one alone would leave payment and level
  // out of step.
  wupin_jian(wupin_id::awakening_stone, cost);
  h->juexing = j + 1;
  JsonSaveLoadModule::SaveData(*juese_data);
  JsonSaveLoadModule::SaveData(wp_data);
  panel_dis(button(slot::but::awaken_confirm_panel), 0);
  juexing_shuaxin();
}
