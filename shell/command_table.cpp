#include "catalogue/globe.h"
#include "engine/log.h"
#include "shell/zhuye.h"

namespace {

// Where a command's button is: a button slot, an entry of the town menu, or button child n of
// image slot 8 (the roster's class filters).
enum class Where { Slot, TownMenu, RosterFilter };

struct Command {
  Where where = Where::Slot;
  int n;
  void (*run)(zhuye&);
};

template <int N>
void show(zhuye& z) {
  z.panel_dis(z.button(N), 1);
}
template <int N>
void hide(zhuye& z) {
  z.panel_dis(z.button(N), 0);
}

template <int K>
void town_page(zhuye& z) {
  z.heibai_sz(z.list_button_nongtian_caidan, K);
  z.chengzhen_dis(K);
}

// Every fixed command of the screen, in wiring order. Features add their rows in that order as
// they land; a button the scene lacks is skipped.
const Command kCommands[] = {
    {.n = 112, .run = [](zhuye& z) { z.host.quit(); }},
    {.n = 110, .run = [](zhuye& z) { z.chongkai(); }},
    {.n = 109, .run = hide<109>},
    {.n = 111, .run = [](zhuye& z) {
       show<109>(z);
       z.shangpin_dis();
       z.beifen_dis();
     }},
    {.n = 105, .run = [](zhuye& z) {
       show<107>(z);
       zhuye::set_text(z.text(47), 0, globe::int_str(z.shangdian_data.shuijing));
     }},
    {.n = 107, .run = hide<107>},
    {.n = 102, .run = hide<102>},
    {.n = 103, .run = [](zhuye& z) {
       show<102>(z);
       z.shangpin_dis();
     }},
    {.n = 101, .run = [](zhuye& z) { z.saodang(); }},
    {.n = 100, .run = hide<100>},
    {.n = 99,  .run = [](zhuye& z) { z.saodang_dis(); }},
    {.n = 98,  .run = [](zhuye& z) { z.zhineng_shengji(); }},
    {.n = 97,  .run = show<96>},
    {.n = 96,  .run = hide<96>},
    {.n = 91,  .run = [](zhuye& z) { z.juese_tujian_anniu(); }},
    {.n = 90,  .run = [](zhuye& z) { z.juese_yongyou_anniu(); }},
    {.n = 72,  .run = [](zhuye& z) {
       z.candai_dis(0);
       hide<69>(z);
     }},
    {.n = 83,  .run = hide<83>},
    {.n = 82,  .run = hide<74>},
    {.n = 69,  .run = hide<69>},
    {.n = 64,  .run = hide<64>},
    {.n = 62,  .run = hide<62>},
    {.n = 54,  .run = hide<54>},
    {.n = 55,  .run = [](zhuye& z) { z.chuangjian_send(); }},
    {.n = 53,  .run = [](zhuye& z) { z.chuangjian_nt(1); }},
    {.n = 52,  .run = [](zhuye& z) { z.chuangjian_nt(0); }},
    {.where = Where::TownMenu, .n = 0, .run = town_page<0>},
    {.where = Where::TownMenu, .n = 1, .run = town_page<1>},
    {.where = Where::TownMenu, .n = 2, .run = town_page<2>},
    {.where = Where::TownMenu, .n = 3, .run = town_page<3>},
    {.n = 45,  .run = hide<45>},
    {.n = 39,  .run = hide<39>},
    {.n = 38,  .run = hide<39>},
    {.n = 31,  .run = [](zhuye& z) { z.qingkong_shangzhen(); }},
    {.where = Where::RosterFilter, .n = 0, .run = [](zhuye& z) { z.juese_dis_all(0); }},
    {.where = Where::RosterFilter, .n = 1, .run = [](zhuye& z) { z.juese_dis_all(1); }},
    {.where = Where::RosterFilter, .n = 2, .run = [](zhuye& z) { z.juese_dis_all(2); }},
    {.where = Where::RosterFilter, .n = 3, .run = [](zhuye& z) { z.juese_dis_all(3); }},
    {.where = Where::RosterFilter, .n = 4, .run = [](zhuye& z) { z.juese_dis_all(4); }},
    {.where = Where::RosterFilter, .n = 5, .run = [](zhuye& z) { z.juese_dis_all(5); }},
    {.n = 28,  .run = hide<28>},
    {.n = 24,  .run = [](zhuye& z) { z.qiehuan_ditu(0); }},
    {.n = 25,  .run = [](zhuye& z) { z.qiehuan_ditu(1); }},
    {.n = 26,  .run = [](zhuye& z) { z.qiehuan_ditu(2); }},
    {.n = 27,  .run = [](zhuye& z) { z.qiehuan_ditu(3); }},
    {.n = 1,   .run = hide<1>},
    {.n = 22,  .run = [](zhuye& z) { z.jinruzhandou(); }},
    {.n = 120, .run = [](zhuye& z) { z.juese_fanye(-1); }},
    {.n = 121, .run = [](zhuye& z) { z.juese_fanye(1); }},
    {.n = 20,  .run = hide<21>},
    {.n = 17,  .run = [](zhuye& z) {
       hide<16>(z);
       z.juese_dis_all(z.chakan_int);
     }},
    {.n = 11,  .run = [](zhuye& z) { z.xuanze_juese(0); }},
    {.n = 12,  .run = [](zhuye& z) { z.xuanze_juese(1); }},
    {.n = 13,  .run = [](zhuye& z) { z.xuanze_juese(2); }},
    {.n = 6,   .run = [](zhuye& z) { z.candai_dis(0); }},
    {.n = 7,   .run = [](zhuye& z) { z.candai_dis(1); }},
    {.n = 8,   .run = [](zhuye& z) { z.candai_dis(2); }},
    {.n = 9,   .run = [](zhuye& z) { z.candai_dis(3); }},
    {.n = 10,  .run = [](zhuye& z) { z.candai_dis(4); }},
    {.n = 140, .run = [](zhuye& z) { z.beifen_xuanze(0); }},
    {.n = 141, .run = [](zhuye& z) { z.beifen_xuanze(1); }},
    {.n = 142, .run = [](zhuye& z) { z.beifen_xuanze(2); }},
    {.n = 143, .run = [](zhuye& z) { z.beifen_xuanze(3); }},
    {.n = 144, .run = [](zhuye& z) { z.beifen_xuanze(4); }},
    {.n = 145, .run = [](zhuye& z) {
       hide<145>(z);
       z.beifen_daiding.reset();
     }},
    {.n = 146, .run = [](zhuye& z) { z.beifen_queren(); }},
    {.n = 147, .run = [](zhuye& z) { z.daochu_cundang(); }},
    {.n = 148, .run = [](zhuye& z) { z.daoru_cundang(); }},
    {.n = 150, .run = hide<150>},
    {.n = 151, .run = [](zhuye& z) { z.host.quit(); }},
};

lv::Control* target(zhuye& z, const Command& c) {
  switch (c.where) {
    case Where::Slot: return z.button(c.n);
    case Where::TownMenu:
      return c.n < static_cast<int>(z.list_button_nongtian_caidan.size()) ? z.list_button_nongtian_caidan[c.n]
                                                                          : nullptr;
    case Where::RosterFilter: return z.image(8) ? z.image(8)->button_child(c.n) : nullptr;
  }
  return nullptr;
}

}  // namespace

void zhuye::bangding_anniu() {
  list_button_nongtian_caidan = {button(49), button(48), button(47), button(50)};
  list_image_chengzhen_sz = {image(12), image(13), image(14), image(15)};
  list_button_candan = {button(3), button(5), button(3), button(29), button(46)};
  int missing = 0;
  for (const Command& c : kCommands) {
    lv::Control* b = target(*this, c);
    if (!b) {
      ++missing;
      continue;
    }
    b->on_click([this, run = c.run] { run(*this); });
  }
  if (missing) lv::log::info("commands without a button in this scene: " + std::to_string(missing));
}
