#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "engine/log.h"
#include "shell/zhuye.h"

namespace {

using namespace slot;

// Where a command's button is: a button slot, an entry of the town menu, or button child n of
// the roster's class filters.
enum class Where { Slot, TownMenu, RosterFilter };

struct Command {
  Where where = Where::Slot;
  Button b{-1};
  int child = 0;
  void (*run)(zhuye&);
};

template <Button B>
void show(zhuye& z) {
  z.panel_dis(z.button(B), 1);
}
template <Button B>
void hide(zhuye& z) {
  z.panel_dis(z.button(B), 0);
}

template <int K>
void town_page(zhuye& z) {
  z.heibai_sz(z.list_button_nongtian_caidan, K);
  z.chengzhen_dis(K);
}

// Every fixed command of the screen, in wiring order. Features add their rows in that order as
// they land; a button the scene lacks is skipped.
const Command kCommands[] = {
    {.b = but::quit_overlay, .run = [](zhuye& z) { z.host.quit(); }},
    {.b = but::reset_confirm, .run = [](zhuye& z) { z.chongkai(); }},
    {.b = but::reset_panel, .run = hide<but::reset_panel>},
    {.b = but::reset_open, .run = [](zhuye& z) {
       show<but::reset_panel>(z);
       z.shangpin_dis();
       z.beifen_dis();
     }},
    {.b = but::summon_level_up, .run = [](zhuye& z) { z.zhaohuan_shengji(); }},
    {.b = but::crystal_open, .run = [](zhuye& z) {
       show<but::crystal_panel>(z);
       zhuye::set_text(z.text(txt::crystal_count), 0, globe::int_str(z.shangdian_data.shuijing));
     }},
    {.b = but::crystal_panel, .run = hide<but::crystal_panel>},
    {.b = but::watch_ad, .run = [](zhuye& z) { z.kan_gg(); }},
    {.b = but::shop_panel, .run = hide<but::shop_panel>},
    {.b = but::shop_open, .run = [](zhuye& z) {
       show<but::shop_panel>(z);
       z.shangpin_dis();
     }},
    {.b = but::sweep, .run = [](zhuye& z) { z.saodang(); }},
    {.b = but::sweep_dialog, .run = hide<but::sweep_dialog>},
    {.b = but::sweep_open, .run = [](zhuye& z) { z.saodang_dis(); }},
    {.b = but::farm_smart_upgrade, .run = [](zhuye& z) { z.zhineng_shengji(); }},
    {.b = but::spare_panel_open, .run = show<but::spare_panel>},
    {.b = but::spare_panel, .run = hide<but::spare_panel>},
    {.b = but::gallery_buy, .run = [](zhuye& z) { z.juese_gm(); }},
    {.b = but::item_use, .run = [](zhuye& z) { z.wupin_sy(); }},
    {.b = but::altar_sacrifice, .run = [](zhuye& z) { z.jitan_cs(); }},
    {.b = but::altar_select, .run = [](zhuye& z) { z.jitan_xz(); }},
    {.b = but::hero_tab_gallery, .run = [](zhuye& z) { z.juese_tujian_anniu(); }},
    {.b = but::hero_tab_owned, .run = [](zhuye& z) { z.juese_yongyou_anniu(); }},
    {.b = but::socket_take_off, .run = [](zhuye& z) { z.xiezai_wenyao(); }},
    {.b = but::socket(0), .run = [](zhuye& z) { z.get_xiangqian(0); }},
    {.b = but::socket(1), .run = [](zhuye& z) { z.get_xiangqian(1); }},
    {.b = but::socket(2), .run = [](zhuye& z) { z.get_xiangqian(2); }},
    {.b = but::socket(3), .run = [](zhuye& z) { z.get_xiangqian(3); }},
    {.b = but::emblem_to_heroes, .run = [](zhuye& z) {
       z.candai_dis(0);
       hide<but::emblem_panel>(z);
     }},
    {.b = but::socket_chooser_panel, .run = hide<but::socket_chooser_panel>},
    {.b = but::emblem_reforge, .run = [](zhuye& z) { z.chongzhu_wenyao(); }},
    {.b = but::merge_confirm, .run = [](zhuye& z) { z.hecheng_wenyao(); }},
    {.b = but::merge_fill, .run = [](zhuye& z) { z.yijiantianjia(); }},
    {.b = but::merge_open, .run = [](zhuye& z) {
       show<but::merge_panel>(z);
       z.wenyaohecheng_dis();
     }},
    {.b = but::merge_close, .run = hide<but::merge_panel>},
    {.b = but::emblem_panel, .run = hide<but::emblem_panel>},
    {.b = but::bag_mode_emblems, .run = [](zhuye& z) {
       z.heibai(z.button(but::bag_mode_items), 1);
       z.heibai(z.button(but::bag_mode_emblems), 0);
       z.zhuangbei_dis();
     }},
    {.b = but::bag_mode_items, .run = [](zhuye& z) {
       z.heibai(z.button(but::bag_mode_items), 0);
       z.heibai(z.button(but::bag_mode_emblems), 1);
       z.wupin_dis();
     }},
    {.b = but::awaken_once, .run = [](zhuye& z) { z.juexing_send(); }},
    {.b = but::awaken_confirm_panel, .run = hide<but::awaken_confirm_panel>},
    {.b = but::awaken_open, .run = [](zhuye& z) {
       show<but::awaken_confirm_panel>(z);
       z.juexing_xq();
     }},
    {.b = but::inscription_action, .run = [](zhuye& z) { z.mingwen_send(); }},
    {.b = but::inscription_panel, .run = hide<but::inscription_panel>},
    {.b = but::inscription(0), .run = [](zhuye& z) { z.mingwen_click(0); }},
    {.b = but::inscription(1), .run = [](zhuye& z) { z.mingwen_click(1); }},
    {.b = but::inscription(2), .run = [](zhuye& z) { z.mingwen_click(2); }},
    {.b = but::inscription(3), .run = [](zhuye& z) { z.mingwen_click(3); }},
    {.b = but::inscription(4), .run = [](zhuye& z) { z.mingwen_click(4); }},
    {.b = but::farm_create_dialog, .run = hide<but::farm_create_dialog>},
    {.b = but::farm_create_confirm, .run = [](zhuye& z) { z.chuangjian_send(); }},
    {.b = but::farm_create_exp, .run = [](zhuye& z) { z.chuangjian_nt(1); }},
    {.b = but::farm_create_gold, .run = [](zhuye& z) { z.chuangjian_nt(0); }},
    {.where = Where::TownMenu, .child = 0, .run = town_page<0>},
    {.where = Where::TownMenu, .child = 1, .run = town_page<1>},
    {.where = Where::TownMenu, .child = 2, .run = town_page<2>},
    {.where = Where::TownMenu, .child = 3, .run = town_page<3>},
    {.b = but::skill_popup, .run = hide<but::skill_popup>},
    {.b = but::skill(0), .run = [](zhuye& z) { z.jineng_chakan(0); }},
    {.b = but::skill(1), .run = [](zhuye& z) { z.jineng_chakan(1); }},
    {.b = but::skill(2), .run = [](zhuye& z) { z.jineng_chakan(2); }},
    {.b = but::skill(3), .run = [](zhuye& z) { z.jineng_chakan(3); }},
    {.b = but::star_chooser_panel, .run = hide<but::star_chooser_panel>},
    {.b = but::star_up, .run = [](zhuye& z) { z.shengxing_start(); }},
    {.b = but::star_chooser_close, .run = hide<but::star_chooser_panel>},
    {.b = but::star_need(2), .run = [](zhuye& z) { z.shengxing_xuanze(2); }},
    {.b = but::star_need(1), .run = [](zhuye& z) { z.shengxing_xuanze(1); }},
    {.b = but::star_need(0), .run = [](zhuye& z) { z.shengxing_xuanze(0); }},
    {.b = but::detail_page_attributes, .run = [](zhuye& z) { z.juese_tuibian(0); }},
    {.b = but::detail_page_star_up, .run = [](zhuye& z) { z.juese_tuibian(1); }},
    {.b = but::detail_page_awakening, .run = [](zhuye& z) { z.juese_tuibian(2); }},
    {.b = but::lineup_clear, .run = [](zhuye& z) { z.qingkong_shangzhen(); }},
    {.where = Where::RosterFilter, .child = 0, .run = [](zhuye& z) { z.juese_dis_all(0); }},
    {.where = Where::RosterFilter, .child = 1, .run = [](zhuye& z) { z.juese_dis_all(1); }},
    {.where = Where::RosterFilter, .child = 2, .run = [](zhuye& z) { z.juese_dis_all(2); }},
    {.where = Where::RosterFilter, .child = 3, .run = [](zhuye& z) { z.juese_dis_all(3); }},
    {.where = Where::RosterFilter, .child = 4, .run = [](zhuye& z) { z.juese_dis_all(4); }},
    {.where = Where::RosterFilter, .child = 5, .run = [](zhuye& z) { z.juese_dis_all(5); }},
    {.b = but::summon_ten, .run = [](zhuye& z) { z.zhaohuan(); }},
    {.b = but::result_panel, .run = hide<but::result_panel>},
    {.b = but::direction(0), .run = [](zhuye& z) { z.qiehuan_ditu(0); }},
    {.b = but::direction(1), .run = [](zhuye& z) { z.qiehuan_ditu(1); }},
    {.b = but::direction(2), .run = [](zhuye& z) { z.qiehuan_ditu(2); }},
    {.b = but::direction(3), .run = [](zhuye& z) { z.qiehuan_ditu(3); }},
    {.b = but::item_panel, .run = hide<but::item_panel>},
    {.b = but::fight, .run = [](zhuye& z) { z.jinruzhandou(); }},
    {.b = but::lineup_close, .run = hide<but::lineup_panel>},
    {.b = but::level_up, .run = [](zhuye& z) { z.shengji(); }},
    {.b = but::level_up_10, .run = [](zhuye& z) { z.shengji_piliang(10); }},
    {.b = but::level_up_max, .run = [](zhuye& z) { z.shengji_piliang(zhuye::kDaoShangxian); }},
    {.b = but::hero_detail_close, .run = [](zhuye& z) {
       hide<but::hero_detail_panel>(z);
       z.juese_dis_all(z.chakan_int);
     }},
    {.b = but::starter(0), .run = [](zhuye& z) { z.xuanze_juese(0); }},
    {.b = but::starter(1), .run = [](zhuye& z) { z.xuanze_juese(1); }},
    {.b = but::starter(2), .run = [](zhuye& z) { z.xuanze_juese(2); }},
    {.b = but::tab_heroes, .run = [](zhuye& z) { z.candai_dis(0); }},
    {.b = but::tab_bag, .run = [](zhuye& z) { z.candai_dis(1); }},
    {.b = but::tab_map, .run = [](zhuye& z) { z.candai_dis(2); }},
    {.b = but::tab_summon, .run = [](zhuye& z) { z.candai_dis(3); }},
    {.b = but::tab_town, .run = [](zhuye& z) { z.candai_dis(4); }},
    {.b = but::backup_restore(0), .run = [](zhuye& z) { z.beifen_xuanze(0); }},
    {.b = but::backup_restore(1), .run = [](zhuye& z) { z.beifen_xuanze(1); }},
    {.b = but::backup_restore(2), .run = [](zhuye& z) { z.beifen_xuanze(2); }},
    {.b = but::backup_restore(3), .run = [](zhuye& z) { z.beifen_xuanze(3); }},
    {.b = but::backup_restore(4), .run = [](zhuye& z) { z.beifen_xuanze(4); }},
    {.b = but::backup_confirm_panel, .run = [](zhuye& z) {
       hide<but::backup_confirm_panel>(z);
       z.beifen_daiding.reset();
     }},
    {.b = but::backup_confirm, .run = [](zhuye& z) { z.beifen_queren(); }},
    {.b = but::save_export, .run = [](zhuye& z) { z.daochu_cundang(); }},
    {.b = but::save_import, .run = [](zhuye& z) { z.daoru_cundang(); }},
    {.b = but::quit_confirm_panel, .run = hide<but::quit_confirm_panel>},
    {.b = but::quit_confirm, .run = [](zhuye& z) { z.host.quit(); }},
    {.b = but::battle_speed, .run = [](zhuye& z) { z.beisu_qiehuan(); }},
};

lv::Control* target(zhuye& z, const Command& c) {
  switch (c.where) {
    case Where::Slot: return z.button(c.b);
    case Where::TownMenu:
      return c.child < static_cast<int>(z.list_button_nongtian_caidan.size()) ? z.list_button_nongtian_caidan[c.child]
                                                                              : nullptr;
    case Where::RosterFilter: {
      lv::Control* filters = z.image(img::class_filters);
      return filters ? filters->button_child(c.child) : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<lv::Control*> zhuye::command_buttons() {
  std::vector<lv::Control*> out;
  for (const Command& c : kCommands) out.push_back(target(*this, c));
  return out;
}

void zhuye::bangding_anniu() {
  using namespace slot;
  list_button_nongtian_caidan = {button(but::town_menu_farm), button(but::town_menu_achievements),
                                 button(but::town_menu_inscriptions), button(but::town_menu_altar)};
  list_image_chengzhen_sz = {image(img::town_page_farm), image(img::town_page_achievements),
                             image(img::town_page_inscriptions), image(img::town_page_altar)};
  // One panel per tab; the map tab has none of its own, so its place repeats the heroes panel.
  list_button_candan = {button(but::heroes_tab_panel), button(but::bag_tab_panel), button(but::heroes_tab_panel),
                        button(but::summon_tab_panel), button(but::town_tab_panel)};
  int missing = 0;
  for (const Command& c : kCommands) {
    lv::Control* b = target(*this, c);
    if (!b) {
      ++missing;
      continue;
    }
    // A command is one action: what it saves reaches the disk whole or not at all.
    b->on_click([this, run = c.run] {
      JsonSaveLoadModule::Dongzuo action;
      run(*this);
    });
  }
  if (missing) lv::log::info("commands without a button in this scene: " + std::to_string(missing));
}
