/*
 * One table ties the fixed buttons of the screen to their actions and to what must be done first
 * for each button to be on screen. bangding_anniu hangs a click handler on every button the scene
 * has, and the functions in commands read the same table to name a row, find its button and
 * describe its opening. An opening names a button, which opening_of turns into a row, so a caller
 * can walk back from row to row until one needs nothing. The town menu rows resolve only after
 * bangding_anniu has filled their list.
 */
#include "shell/command_table.h"

#include <iterator>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "engine/log.h"
#include "shell/game_entry.h"
#include "shell/slot_names.h"
#include "shell/zhuye.h"

namespace {

using namespace slot;

// Where a command's button is: a button slot, an entry of the town menu, or button child n of
// the roster's class filters.
enum class Where { Slot, TownMenu, RosterFilter };

// What a player does first for a command's button to be on screen, from the main screen with
// nothing open: tap the button of the command `by` (after opening that one's screen in turn),
// then entry `entry` of `list` if one is named; or press Back; or nothing, the game shows it on
// its own (`shown`, what the game does then). An empty Open: the button is always there.
struct Open {
  // Minus one means no button; opening_of tests for n >= 0, so slot 0 counts as a real one.
  Button by{-1};
  const char* list = nullptr;
  // A function and not a number, because the right entry can depend on the game's state when the
  // opening is asked for.
  size_t (*entry)(zhuye&) = nullptr;  // null: the first entry
  bool back = false;
  // A plain function pointer, so a lambda given here must capture nothing.
  void (*shown)(zhuye&) = nullptr;
  int ticks = 0;  // how long the opening may take to play out (a battle to its result)
};

// One row of the table. The rows use designated initialisers, which must follow the order of these
// fields.
struct Command {
  Where where = Where::Slot;
  // Read for Where::Slot; the other two places use `child` and leave this at -1.
  Button b{-1};
  int child = 0;
  // Has no default, so a row must name its action: bangding_anniu calls it without a null test.
  void (*run)(zhuye&);
  Open open{};
};

// The first battle node of the map on view, which opens the lineup chooser.
size_t zhandou_jiedian(zhuye& z) {
  // With nodes of battle 0, then battle 1 with geshu 0, then battle 1 with geshu 3, the answer is
  // 2. Without a map, or without a fitting node, the loop finds nothing and the answer is 0, the
  // same as for a match on the first node.
  const ditu* d = z.dangqian_ditu();
  for (size_t i = 0; d && i < d->ditu_xj.size(); ++i)
    if (d->ditu_xj[i].battle == 1 && d->ditu_xj[i].geshu > 0) return i;
  return 0;
}

// 120 seconds expressed in ticks. It is passed on to the caller through Opening and nothing here
// waits for it.
constexpr int kBattleTicks = 120 * lv::kTicksPerSecond;  // a long battle at the slowest speed

// The screens the commands sit on, by what opens them.
constexpr Open kAlways{};
constexpr Open kResetPanel{.by = but::reset_open};
// Openings chain: backup_confirm needs backup_restore(0), whose own row needs reset_open, whose
// row is kAlways. A caller taps them in the reverse order.
constexpr Open kBackupConfirm{.by = but::backup_restore(0)};
constexpr Open kCrystalPanel{.by = but::crystal_open};
constexpr Open kShopPanel{.by = but::shop_open};
constexpr Open kMapTab{.by = but::tab_map};
constexpr Open kSweepDialog{.by = but::sweep_open};
// Two steps, the map tab and then a node of its list. The node is searched for at the time of
// asking, since it depends on the map on view.
constexpr Open kLineup{.by = but::tab_map, .list = "list_button_ditu", .entry = zhandou_jiedian};
constexpr Open kBattle{.by = but::fight};
// The same button as kBattle, but the result panel appears only when the battle has ended, hence
// the ticks.
constexpr Open kResult{.by = but::fight, .ticks = kBattleTicks};
constexpr Open kSummonTab{.by = but::tab_summon};
constexpr Open kTownTab{.by = but::tab_town};
constexpr Open kFarmPage{.by = but::town_menu_farm};
// farm_create_exp calls chuangjian_nt as well; one way in is enough to reach the dialog.
constexpr Open kFarmDialog{.by = but::farm_create_gold};
constexpr Open kInscriptionsPage{.by = but::town_menu_inscriptions};
constexpr Open kInscriptionPanel{.by = but::inscription(0)};
constexpr Open kAltarPage{.by = but::town_menu_altar};
constexpr Open kHeroTab{.by = but::tab_heroes};
// No entry function is given, so opening_of answers with entry 0.
constexpr Open kHeroDetail{.by = but::tab_heroes, .list = "list_button_juese"};
// Uses the same list as kHeroDetail, but after the gallery tab has been tapped, which in turn
// needs the heroes tab.
constexpr Open kGalleryDetail{.by = but::hero_tab_gallery, .list = "list_button_juese"};
constexpr Open kSkillPopup{.by = but::skill(0)};
constexpr Open kStarUpPage{.by = but::detail_page_star_up};
constexpr Open kStarChooser{.by = but::star_need(0)};
constexpr Open kAwakeningPage{.by = but::detail_page_awakening};
constexpr Open kAwakenConfirm{.by = but::awaken_open};
constexpr Open kSocketChooser{.by = but::socket(0)};
constexpr Open kBag{.by = but::tab_bag};
// The item and emblem panels open from the same list; the mode button tapped first decides which
// of the two an entry leads to.
constexpr Open kItemPanel{.by = but::bag_mode_items, .list = "list_button_wupin"};
constexpr Open kEmblemPanel{.by = but::bag_mode_emblems, .list = "list_button_wupin"};
constexpr Open kMergePanel{.by = but::merge_open};
// With nothing else open, Back shows the quit confirmation, as zhuye::fanhui does when it finds no
// panel to close.
constexpr Open kQuitConfirm{.back = true};
// A full reset starts a new game, which asks for a starter.
constexpr Open kStarter{.by = but::reset_confirm};
// Shown when age verification refuses play (a minor, here).
constexpr Open kAgeRefused{.shown = [](zhuye& z) { z.shiming_jieguo({.code = 1030}); }};

// The button is a template argument so that show<X> is a plain function of the controller and fits
// the `run` field without a lambda for each panel.
template <Button B>
void show(zhuye& z) {
  z.panel_dis(z.button(B), 1);
}
template <Button B>
void hide(zhuye& z) {
  z.panel_dis(z.button(B), 0);
}

// Closing the lineup or the result leaves the map, and what it opens is made ready again.
template <Button B>
void back_to_map(zhuye& z) {
  hide<B>(z);
  z.host.prepare(game::from_the_map(z));
}

// K serves both as the position in the menu list and as the page number, so the list filled in
// bangding_anniu must keep the order farm, achievements, inscriptions, altar.
template <int K>
void town_page(zhuye& z) {
  z.heibai_sz(z.list_button_nongtian_caidan, K);
  z.chengzhen_dis(K);
}

// Every fixed command of the screen, in wiring order. Features add their rows in that order as
// they land; a button the scene lacks is skipped.
const Command kCommands[] = {
    {.b = but::quit_overlay, .run = [](zhuye& z) { z.host.quit(); }, .open = kAgeRefused},
    {.b = but::reset_confirm, .run = [](zhuye& z) { z.chongkai(); }, .open = kResetPanel},
    {.b = but::reset_panel, .run = hide<but::reset_panel>, .open = kResetPanel},
    {.b = but::reset_open, .run = [](zhuye& z) {
       show<but::reset_panel>(z);
       z.shangpin_dis();
       z.beifen_dis();
     }, .open = kAlways},
    {.b = but::summon_level_up, .run = [](zhuye& z) { z.zhaohuan_shengji(); }, .open = kSummonTab},
    {.b = but::crystal_open, .run = [](zhuye& z) {
       show<but::crystal_panel>(z);
       // The count is written when the panel is opened, so it shows the amount held at that
       // moment.
       zhuye::set_text(z.text(txt::crystal_count), 0, globe::int_str(z.shangdian_data.shuijing));
     }, .open = kAlways},
    {.b = but::crystal_panel, .run = hide<but::crystal_panel>, .open = kCrystalPanel},
    {.b = but::watch_ad, .run = [](zhuye& z) { z.kan_gg(); }, .open = kCrystalPanel},
    {.b = but::shop_panel, .run = hide<but::shop_panel>, .open = kShopPanel},
    {.b = but::shop_open, .run = [](zhuye& z) {
       show<but::shop_panel>(z);
       z.shangpin_dis();
     }, .open = kAlways},
    {.b = but::sweep, .run = [](zhuye& z) { z.saodang(); }, .open = kSweepDialog},
    {.b = but::sweep_dialog, .run = hide<but::sweep_dialog>, .open = kSweepDialog},
    {.b = but::sweep_open, .run = [](zhuye& z) { z.saodang_dis(); }, .open = kMapTab},
    {.b = but::farm_smart_upgrade, .run = [](zhuye& z) { z.zhineng_shengji(); }, .open = kFarmPage},
    {.b = but::spare_panel_open, .run = show<but::spare_panel>, .open = kAlways},
    {.b = but::spare_panel, .run = hide<but::spare_panel>, .open = {.by = but::spare_panel_open}},
    {.b = but::gallery_buy, .run = [](zhuye& z) { z.juese_gm(); }, .open = kGalleryDetail},
    {.b = but::item_use, .run = [](zhuye& z) { z.wupin_sy(); }, .open = kItemPanel},
    {.b = but::altar_sacrifice, .run = [](zhuye& z) { z.jitan_cs(); }, .open = kAltarPage},
    {.b = but::altar_select, .run = [](zhuye& z) { z.jitan_xz(); }, .open = kAltarPage},
    {.b = but::hero_tab_gallery, .run = [](zhuye& z) { z.juese_tujian_anniu(); }, .open = kHeroTab},
    {.b = but::hero_tab_owned, .run = [](zhuye& z) { z.juese_yongyou_anniu(); }, .open = kHeroTab},
    {.b = but::socket_take_off, .run = [](zhuye& z) { z.xiezai_wenyao(); }, .open = kSocketChooser},
    {.b = but::socket(0), .run = [](zhuye& z) { z.get_xiangqian(0); }, .open = kAwakeningPage},
    {.b = but::socket(1), .run = [](zhuye& z) { z.get_xiangqian(1); }, .open = kAwakeningPage},
    {.b = but::socket(2), .run = [](zhuye& z) { z.get_xiangqian(2); }, .open = kAwakeningPage},
    {.b = but::socket(3), .run = [](zhuye& z) { z.get_xiangqian(3); }, .open = kAwakeningPage},
    {.b = but::emblem_to_heroes, .run = [](zhuye& z) {
       // The same call the heroes tab makes. The emblem panel is a separate control and has to be
       // hidden on its own.
       z.candai_dis(0);
       hide<but::emblem_panel>(z);
     }, .open = kEmblemPanel},
    {.b = but::socket_chooser_panel, .run = hide<but::socket_chooser_panel>, .open = kSocketChooser},
    {.b = but::emblem_reforge, .run = [](zhuye& z) { z.chongzhu_wenyao(); }, .open = kEmblemPanel},
    {.b = but::merge_confirm, .run = [](zhuye& z) { z.hecheng_wenyao(); }, .open = kMergePanel},
    {.b = but::merge_fill, .run = [](zhuye& z) { z.yijiantianjia(); }, .open = kMergePanel},
    {.b = but::merge_open, .run = [](zhuye& z) {
       show<but::merge_panel>(z);
       z.wenyaohecheng_dis();
     }, .open = kEmblemPanel},
    {.b = but::merge_close, .run = hide<but::merge_panel>, .open = kMergePanel},
    {.b = but::emblem_panel, .run = hide<but::emblem_panel>, .open = kEmblemPanel},
    {.b = but::bag_mode_emblems, .run = [](zhuye& z) {
       // The chosen mode's button gets 0 and the other gets 1. The bag_mode_items row does the
       // reverse, and the two must stay opposite or both modes would look alike.
       z.heibai(z.button(but::bag_mode_items), 1);
       z.heibai(z.button(but::bag_mode_emblems), 0);
       z.zhuangbei_dis();
     }, .open = kBag},
    {.b = but::bag_mode_items, .run = [](zhuye& z) {
       z.heibai(z.button(but::bag_mode_items), 0);
       z.heibai(z.button(but::bag_mode_emblems), 1);
       z.wupin_dis();
     }, .open = kBag},
    {.b = but::awaken_once, .run = [](zhuye& z) { z.juexing_send(); }, .open = kAwakenConfirm},
    {.b = but::awaken_confirm_panel, .run = hide<but::awaken_confirm_panel>, .open = kAwakenConfirm},
    {.b = but::awaken_open, .run = [](zhuye& z) {
       show<but::awaken_confirm_panel>(z);
       z.juexing_xq();
     }, .open = kAwakeningPage},
    {.b = but::inscription_action, .run = [](zhuye& z) { z.mingwen_send(); }, .open = kInscriptionPanel},
    {.b = but::inscription_panel, .run = hide<but::inscription_panel>, .open = kInscriptionPanel},
    {.b = but::inscription(0), .run = [](zhuye& z) { z.mingwen_click(0); }, .open = kInscriptionsPage},
    {.b = but::inscription(1), .run = [](zhuye& z) { z.mingwen_click(1); }, .open = kInscriptionsPage},
    {.b = but::inscription(2), .run = [](zhuye& z) { z.mingwen_click(2); }, .open = kInscriptionsPage},
    {.b = but::inscription(3), .run = [](zhuye& z) { z.mingwen_click(3); }, .open = kInscriptionsPage},
    {.b = but::inscription(4), .run = [](zhuye& z) { z.mingwen_click(4); }, .open = kInscriptionsPage},
    {.b = but::farm_create_dialog, .run = hide<but::farm_create_dialog>, .open = kFarmDialog},
    {.b = but::farm_create_confirm, .run = [](zhuye& z) { z.chuangjian_send(); }, .open = kFarmDialog},
    {.b = but::farm_create_exp, .run = [](zhuye& z) { z.chuangjian_nt(1); }, .open = kFarmPage},
    {.b = but::farm_create_gold, .run = [](zhuye& z) { z.chuangjian_nt(0); }, .open = kFarmPage},
    {.where = Where::TownMenu, .child = 0, .run = town_page<0>, .open = kTownTab},
    {.where = Where::TownMenu, .child = 1, .run = town_page<1>, .open = kTownTab},
    {.where = Where::TownMenu, .child = 2, .run = town_page<2>, .open = kTownTab},
    {.where = Where::TownMenu, .child = 3, .run = town_page<3>, .open = kTownTab},
    {.b = but::skill_popup, .run = hide<but::skill_popup>, .open = kSkillPopup},
    {.b = but::skill(0), .run = [](zhuye& z) { z.jineng_chakan(0); }, .open = kHeroDetail},
    {.b = but::skill(1), .run = [](zhuye& z) { z.jineng_chakan(1); }, .open = kHeroDetail},
    {.b = but::skill(2), .run = [](zhuye& z) { z.jineng_chakan(2); }, .open = kHeroDetail},
    {.b = but::skill(3), .run = [](zhuye& z) { z.jineng_chakan(3); }, .open = kHeroDetail},
    {.b = but::star_chooser_panel, .run = hide<but::star_chooser_panel>, .open = kStarChooser},
    {.b = but::star_up, .run = [](zhuye& z) { z.shengxing_start(); }, .open = kStarUpPage},
    {.b = but::star_chooser_close, .run = hide<but::star_chooser_panel>, .open = kStarChooser},
    {.b = but::star_need(2), .run = [](zhuye& z) { z.shengxing_xuanze(2); }, .open = kStarUpPage},
    {.b = but::star_need(1), .run = [](zhuye& z) { z.shengxing_xuanze(1); }, .open = kStarUpPage},
    {.b = but::star_need(0), .run = [](zhuye& z) { z.shengxing_xuanze(0); }, .open = kStarUpPage},
    {.b = but::detail_page_attributes, .run = [](zhuye& z) { z.juese_tuibian(0); }, .open = kHeroDetail},
    {.b = but::detail_page_star_up, .run = [](zhuye& z) { z.juese_tuibian(1); }, .open = kHeroDetail},
    {.b = but::detail_page_awakening, .run = [](zhuye& z) { z.juese_tuibian(2); }, .open = kHeroDetail},
    {.b = but::lineup_clear, .run = [](zhuye& z) { z.qingkong_shangzhen(); }, .open = kLineup},
    {.where = Where::RosterFilter, .child = 0, .run = [](zhuye& z) { z.juese_dis_all(0); }, .open = kHeroTab},
    {.where = Where::RosterFilter, .child = 1, .run = [](zhuye& z) { z.juese_dis_all(1); }, .open = kHeroTab},
    {.where = Where::RosterFilter, .child = 2, .run = [](zhuye& z) { z.juese_dis_all(2); }, .open = kHeroTab},
    {.where = Where::RosterFilter, .child = 3, .run = [](zhuye& z) { z.juese_dis_all(3); }, .open = kHeroTab},
    {.where = Where::RosterFilter, .child = 4, .run = [](zhuye& z) { z.juese_dis_all(4); }, .open = kHeroTab},
    {.where = Where::RosterFilter, .child = 5, .run = [](zhuye& z) { z.juese_dis_all(5); }, .open = kHeroTab},
    {.b = but::summon_ten, .run = [](zhuye& z) { z.zhaohuan(); }, .open = kSummonTab},
    {.b = but::result_panel, .run = back_to_map<but::result_panel>, .open = kResult},
    {.b = but::direction(0), .run = [](zhuye& z) { z.qiehuan_ditu(0); }, .open = kMapTab},
    {.b = but::direction(1), .run = [](zhuye& z) { z.qiehuan_ditu(1); }, .open = kMapTab},
    {.b = but::direction(2), .run = [](zhuye& z) { z.qiehuan_ditu(2); }, .open = {.by = but::direction(3)}},
    {.b = but::direction(3), .run = [](zhuye& z) { z.qiehuan_ditu(3); }, .open = kMapTab},
    {.b = but::item_panel, .run = hide<but::item_panel>, .open = kItemPanel},
    {.b = but::fight, .run = [](zhuye& z) { z.jinruzhandou(); }, .open = kLineup},
    {.b = but::lineup_close, .run = back_to_map<but::lineup_panel>, .open = kLineup},
    {.b = but::level_up, .run = [](zhuye& z) { z.shengji(); }, .open = kHeroDetail},
    {.b = but::level_up_10, .run = [](zhuye& z) { z.shengji_piliang(10); }, .open = kHeroDetail},
    {.b = but::level_up_max, .run = [](zhuye& z) { z.shengji_piliang(zhuye::kDaoShangxian); }, .open = kHeroDetail},
    {.b = but::hero_detail_close, .run = [](zhuye& z) {
       hide<but::hero_detail_panel>(z);
       // Draws the roster again through the call the class filters make with 0 to 5, here with the
       // value kept in chakan_int.
       z.juese_dis_all(z.chakan_int);
     }, .open = kHeroDetail},
    {.b = but::starter(0), .run = [](zhuye& z) { z.xuanze_juese(0); }, .open = kStarter},
    {.b = but::starter(1), .run = [](zhuye& z) { z.xuanze_juese(1); }, .open = kStarter},
    {.b = but::starter(2), .run = [](zhuye& z) { z.xuanze_juese(2); }, .open = kStarter},
    {.b = but::tab_heroes, .run = [](zhuye& z) { z.candai_dis(0); }, .open = kAlways},
    {.b = but::tab_bag, .run = [](zhuye& z) { z.candai_dis(1); }, .open = kAlways},
    {.b = but::tab_map, .run = [](zhuye& z) { z.candai_dis(2); }, .open = kAlways},
    {.b = but::tab_summon, .run = [](zhuye& z) { z.candai_dis(3); }, .open = kAlways},
    {.b = but::tab_town, .run = [](zhuye& z) { z.candai_dis(4); }, .open = kAlways},
    {.b = but::backup_restore(0), .run = [](zhuye& z) { z.beifen_xuanze(0); }, .open = kResetPanel},
    {.b = but::backup_restore(1), .run = [](zhuye& z) { z.beifen_xuanze(1); }, .open = kResetPanel},
    {.b = but::backup_restore(2), .run = [](zhuye& z) { z.beifen_xuanze(2); }, .open = kResetPanel},
    {.b = but::backup_restore(3), .run = [](zhuye& z) { z.beifen_xuanze(3); }, .open = kResetPanel},
    {.b = but::backup_restore(4), .run = [](zhuye& z) { z.beifen_xuanze(4); }, .open = kResetPanel},
    {.b = but::backup_confirm_panel, .run = [](zhuye& z) {
       hide<but::backup_confirm_panel>(z);
       // Backing out must also forget the pending backup, or the choice would outlive the dialog
       // that asked about it. The Back key closes this panel by clicking this same button, so it
       // takes this path too.
       z.beifen_zt.beifen_daiding.reset();
     }, .open = kBackupConfirm},
    {.b = but::backup_confirm, .run = [](zhuye& z) { z.beifen_queren(); }, .open = kBackupConfirm},
    {.b = but::save_export, .run = [](zhuye& z) { z.daochu_cundang(); }, .open = kResetPanel},
    {.b = but::save_import, .run = [](zhuye& z) { z.daoru_cundang(); }, .open = kResetPanel},
    {.b = but::quit_confirm_panel, .run = hide<but::quit_confirm_panel>, .open = kQuitConfirm},
    {.b = but::quit_confirm, .run = [](zhuye& z) { z.host.quit(); }, .open = kQuitConfirm},
    {.b = but::battle_speed, .run = [](zhuye& z) { z.beisu_qiehuan(); }, .open = kBattle},
};

// The one place that turns a row into a control. The lookup is repeated at each call, and null
// means the scene has no such button.
lv::Control* target(zhuye& z, const Command& c) {
  switch (c.where) {
    case Where::Slot: return z.button(c.b);
    case Where::TownMenu:
      // Only the upper bound is tested, so `child` must not be negative. Before bangding_anniu has
      // filled the list its size is 0 and the answer is null for each town menu row.
      return c.child < static_cast<int>(z.list_button_nongtian_caidan.size()) ? z.list_button_nongtian_caidan[c.child]
                                                                              : nullptr;
    case Where::RosterFilter: {
      // The filters are children of an image and not slots of their own; without that image none
      // of them can be found.
      lv::Control* filters = z.image(img::class_filters);
      return filters ? filters->button_child(c.child) : nullptr;
    }
  }
  // Reached only by a value outside the enumeration, as the cases above all return.
  return nullptr;
}

// The screens of the lists that scripts and the walk reach by name, by what opens them.
struct ListOpen {
  const char* list;
  Open open;
};
// Lists are looked up by exact text, so the spelling of a name here matters, odd or not. Where
// several screens show a list, one opening is given: list_button_juese is reached by the heroes
// tab, though the gallery shows it too.
const ListOpen kListOpen[] = {
    {"list_button_ditu", kMapTab},
    {"list_button_zhoahuan", {.by = but::summon_ten}},
    {"list_button_juese", kHeroTab},
    {"list_button_wupin", kBag},
    {"list_button_juese_xz", kLineup},
    {"list_button_juese_jt", kAltarPage},
    {"list_button_shengxing_xz", kStarChooser},
    {"list_button_nongtian_sz", kFarmPage},
    {"list_button_chengjiu_sz", {.by = but::town_menu_achievements}},
    {"list_image_wenyao_sz", kSocketChooser},
    {"list_button_shangdian", kShopPanel},
    {"list_button_candan", kHeroTab},
    {"list_button_nongtian_caidan", kTownTab},
    {"list_image_chengzhen_sz", kTownTab},
    {"list_battle_player", kBattle},
};

// Turns the table's form of an opening into the one callers get: the button becomes a row number
// and the entry function becomes its present answer.
commands::Opening opening_of(zhuye& z, const Open& o) {
  commands::Opening out{.list = o.list, .back = o.back, .shown = o.shown, .ticks = o.ticks};
  // The entry function runs only when a list is named, and it reads the controller as it is now.
  if (o.list) out.entry = o.entry ? o.entry(z) : 0;
  if (o.by.n >= 0) {
    lv::Control* b = z.button(o.by);
    // Controls are compared, not slot numbers, because the opening and the row may name a button
    // differently: kFarmPage gives the slot town_menu_farm, while its row is town menu child 0
    // with no slot. Both lead to the same control. The loop does not stop at a match, so the last
    // one would win, and a button missing from the scene leaves `row` at its default.
    for (size_t r = 0; b && r < std::size(kCommands); ++r)
      if (target(z, kCommands[r]) == b) out.row = static_cast<int>(r);
  }
  return out;
}

}  // namespace

namespace commands {

// Valid row numbers run from 0 to one less than this. They are positions in the table, so
// inserting a command shifts those after it.
size_t rows() { return std::size(kCommands); }

lv::Control* button(zhuye& z, size_t row) { return row < rows() ? target(z, kCommands[row]) : nullptr; }

std::string name(size_t row) {
  if (row >= rows()) return "no command";
  const Command& c = kCommands[row];
  // The menu and filter rows must be answered before the slot search, since their slot number is
  // -1.
  if (c.where == Where::TownMenu) return "town menu " + std::to_string(c.child);
  if (c.where == Where::RosterFilter) return "class filter " + std::to_string(c.child);
  // The array is compared as well as the number, because other kinds of slot can carry the same
  // number.
  for (const lv::SlotName& n : slot::names())
    if (n.array == lv::SlotArray::Button && n.n == c.b.n) return std::string("button ") + n.name;
  return "button " + std::to_string(c.b.n);
}

Opening opening(zhuye& z, size_t row) { return row < rows() ? opening_of(z, kCommands[row].open) : Opening{}; }

// An empty optional means the list is not in the table, which differs from a list whose opening is
// known.
std::optional<Opening> list_opening(zhuye& z, const std::string& list) {
  for (const ListOpen& l : kListOpen)
    if (list == l.list) return opening_of(z, l.open);
  return std::nullopt;
}

}  // namespace commands

std::vector<lv::Control*> zhuye::command_buttons() {
  std::vector<lv::Control*> out;
  // Null is kept for a missing button, so position i of the result is still row i of the table.
  for (const Command& c : kCommands) out.push_back(target(*this, c));
  return out;
}

void zhuye::bangding_anniu() {
  using namespace slot;
  // Must be filled before the loop below, because target() looks the town menu rows up in this
  // list.
  list_button_nongtian_caidan = {button(but::town_menu_farm), button(but::town_menu_achievements),
                                 button(but::town_menu_inscriptions), button(but::town_menu_altar)};
  // Same order as the menu above: entry K here is the page belonging to menu button K.
  list_image_chengzhen_sz = {image(img::town_page_farm), image(img::town_page_achievements),
                             image(img::town_page_inscriptions), image(img::town_page_altar)};
  // One panel per tab; the map tab has none of its own, so its place repeats the heroes panel.
  list_button_candan = {button(but::heroes_tab_panel), button(but::bag_tab_panel), button(but::heroes_tab_panel),
                        button(but::summon_tab_panel), button(but::town_tab_panel)};
  int missing = 0;
  for (const Command& c : kCommands) {
    lv::Control* b = target(*this, c);
    if (!b) {
      // A missing button is no error: the row is skipped, and the total is logged once after the
      // loop.
      ++missing;
      continue;
    }
    // A command is one action: what it saves reaches the disk whole or not at all.
    b->on_click([this, run = c.run] {
      // The named object lives until the handler returns, so it spans whatever the command saves;
      // an unnamed temporary would end before run was called.
      JsonSaveLoadModule::Dongzuo action;
      // The handler holds a copy of the function pointer and a bare `this`, so the controller must
      // outlive the buttons it is bound to.
      run(*this);
    });
  }
  if (missing) lv::log::info("commands without a button in this scene: " + std::to_string(missing));
}
