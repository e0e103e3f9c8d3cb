#pragma once
// Every view slot of the main scene, by role. The scene file numbers its slots (the "slot" key of
// a control); the code reaches a control only through these names, so a reader never looks a
// number up, and the kind of a slot is part of its type: a text name cannot open a button.
// docs/slots.md lists the same names by number for anyone reading the scene file.

namespace slot {

struct Button {
  int n;
};
struct Image {
  int n;
};
struct Text {
  int n;
};
struct Container {
  int n;
};

// ---- Button slots -------------------------------------------------------------------------
namespace but {
inline constexpr Button hero_card_template{0};      // lineup chooser, altar and star-up cards
inline constexpr Button item_panel{1};              // bag item detail; a tap hides it
inline constexpr Button map_node_template{2};
inline constexpr Button heroes_tab_panel{3};
inline constexpr Button bag_entry_template{4};
inline constexpr Button bag_tab_panel{5};
inline constexpr Button tab_heroes{6};
inline constexpr Button tab_bag{7};
inline constexpr Button tab_map{8};
inline constexpr Button tab_summon{9};
inline constexpr Button tab_town{10};
inline constexpr Button starter_0{11};
inline constexpr Button starter_1{12};
inline constexpr Button starter_2{13};
inline constexpr Button starter_panel{14};
inline constexpr Button hero_tab_card_template{15};
inline constexpr Button hero_detail_panel{16};
inline constexpr Button hero_detail_close{17};
inline constexpr Button level_up{18};
inline constexpr Button battle_unit_template{19};
inline constexpr Button lineup_close{20};
inline constexpr Button lineup_panel{21};
inline constexpr Button fight{22};
inline constexpr Button map_name{23};
inline constexpr Button direction_0{24};
inline constexpr Button direction_1{25};
inline constexpr Button direction_2{26};
inline constexpr Button direction_3{27};
inline constexpr Button result_panel{28};
inline constexpr Button summon_tab_panel{29};
inline constexpr Button summon_ten{30};
inline constexpr Button lineup_clear{31};
inline constexpr Button detail_page_attributes{32};
inline constexpr Button detail_page_star_up{33};
inline constexpr Button detail_page_awakening{34};
inline constexpr Button star_need_same_hero{35};
inline constexpr Button star_need_same_class{36};
inline constexpr Button star_need_any_hero{37};
inline constexpr Button star_chooser_close{38};
inline constexpr Button star_chooser_panel{39};
inline constexpr Button star_up{40};
inline constexpr Button skill_0{41};
inline constexpr Button skill_1{42};
inline constexpr Button skill_2{43};
inline constexpr Button skill_3{44};
inline constexpr Button skill_popup{45};
inline constexpr Button town_tab_panel{46};
inline constexpr Button town_menu_inscriptions{47};
inline constexpr Button town_menu_achievements{48};
inline constexpr Button town_menu_farm{49};
inline constexpr Button town_menu_altar{50};
inline constexpr Button farm_plot_template{51};
inline constexpr Button farm_create_gold{52};
inline constexpr Button farm_create_exp{53};
inline constexpr Button farm_create_dialog{54};
inline constexpr Button farm_create_confirm{55};
inline constexpr Button achievement_row_template{56};
inline constexpr Button inscription_0{57};
inline constexpr Button inscription_1{58};
inline constexpr Button inscription_2{59};
inline constexpr Button inscription_3{60};
inline constexpr Button inscription_4{61};
inline constexpr Button inscription_panel{62};
inline constexpr Button inscription_action{63};
inline constexpr Button awaken_confirm_panel{64};
inline constexpr Button awaken_open{65};
inline constexpr Button awaken_once{66};
inline constexpr Button bag_mode_items{67};
inline constexpr Button bag_mode_emblems{68};
inline constexpr Button emblem_panel{69};
inline constexpr Button merge_open{70};
inline constexpr Button emblem_reforge{71};
inline constexpr Button emblem_to_heroes{72};
inline constexpr Button merge_panel{74};
inline constexpr Button merge_slot_0{75};
inline constexpr Button merge_slot_1{76};
inline constexpr Button merge_slot_2{77};
inline constexpr Button merge_slot_3{78};
inline constexpr Button merge_slot_4{79};
inline constexpr Button merge_fill{80};
inline constexpr Button merge_confirm{81};
inline constexpr Button merge_close{82};
inline constexpr Button socket_chooser_panel{83};
inline constexpr Button socket_0{84};
inline constexpr Button socket_1{85};
inline constexpr Button socket_2{86};
inline constexpr Button socket_3{87};
inline constexpr Button socket_take_off{88};
inline constexpr Button summon_card_template{89};
inline constexpr Button hero_tab_owned{90};
inline constexpr Button hero_tab_gallery{91};
inline constexpr Button altar_select{92};
inline constexpr Button altar_sacrifice{93};
inline constexpr Button gallery_buy{94};
inline constexpr Button item_use{95};
inline constexpr Button spare_panel{96};  // a self-hiding panel the rules give no role: how to play
inline constexpr Button spare_panel_open{97};
inline constexpr Button farm_smart_upgrade{98};
inline constexpr Button sweep_open{99};
inline constexpr Button sweep_dialog{100};
inline constexpr Button sweep{101};
inline constexpr Button shop_panel{102};
inline constexpr Button shop_open{103};
inline constexpr Button shop_offer_template{104};
inline constexpr Button crystal_open{105};
inline constexpr Button watch_ad{106};
inline constexpr Button crystal_panel{107};
inline constexpr Button summon_level_up{108};
inline constexpr Button reset_panel{109};
inline constexpr Button reset_confirm{110};
inline constexpr Button reset_open{111};
inline constexpr Button quit_overlay{112};
// Our own slots beyond the rules' set: backups on the reset panel.
inline constexpr Button backup_restore_0{140};  // rows 140..144, newest first
inline constexpr Button backup_confirm_panel{145};
inline constexpr Button backup_confirm{146};
inline constexpr Button save_export{147};
inline constexpr Button save_import{148};
inline constexpr Button quit_confirm_panel{150};  // our own: asked by Back with nothing open
inline constexpr Button quit_confirm{151};
inline constexpr Button battle_speed{160};  // our own: the battle screen's 1x / 2x / 4x
inline constexpr Button level_up_10{161};   // our own: ten levels at once, beside level_up
inline constexpr Button level_up_max{162};  // our own: up to the level cap

constexpr Button direction(int k) { return {direction_0.n + k}; }        // k 0..3
constexpr Button star_need(int s) { return {star_need_same_hero.n + s}; }  // s 0..2
constexpr Button skill(int k) { return {skill_0.n + k}; }                  // k 0..3
constexpr Button inscription(int k) { return {inscription_0.n + k}; }      // k 0..4
constexpr Button merge_slot(int k) { return {merge_slot_0.n + k}; }        // k 0..4
constexpr Button socket(int s) { return {socket_0.n + s}; }                // s 0..3
constexpr Button backup_restore(int k) { return {backup_restore_0.n + k}; }  // k 0..4
constexpr Button starter(int k) { return {starter_0.n + k}; }              // k 0..2
constexpr Button tab(int k) { return {tab_heroes.n + k}; }                 // k 0..4, heroes..town
}  // namespace but

// ---- Image slots --------------------------------------------------------------------------
namespace img {
inline constexpr Image battle_screen{0};
inline constexpr Image detail_portrait{1};
inline constexpr Image lineup_place_0{2};  // places 0..5 are slots 2..7
inline constexpr Image class_filters{8};   // holds the six class-filter buttons of the owned list
inline constexpr Image detail_page_attributes{9};
inline constexpr Image detail_page_star_up{10};
inline constexpr Image farm_progress{11};
inline constexpr Image town_page_farm{12};
inline constexpr Image town_page_achievements{13};
inline constexpr Image town_page_inscriptions{14};
inline constexpr Image town_page_altar{15};
inline constexpr Image detail_page_awakening{16};
inline constexpr Image emblem_choice_template{17};
inline constexpr Image owned_list_extra{18};  // shown with the owned-hero list, hidden by the gallery
inline constexpr Image result_row_player_0{19};  // player rows 19..24
inline constexpr Image result_row_enemy_0{25};   // enemy rows 25..30
inline constexpr Image awaken_stone{31};
inline constexpr Image backup_row_0{140};  // our own: the reset panel's backup rows 140..144
// Our own: the pictures on the item and emblem detail panels.
inline constexpr Image item_picture{160};
inline constexpr Image emblem_picture{161};

constexpr Image backup_row(int k) { return {backup_row_0.n + k}; }  // k 0..4
constexpr Image lineup_place(int k) { return {lineup_place_0.n + k}; }  // k 0..5
constexpr Image town_page(int k) { return {town_page_farm.n + k}; }     // k 0..3
constexpr Image result_row_player(int i) { return {result_row_player_0.n + i}; }
constexpr Image result_row_enemy(int i) { return {result_row_enemy_0.n + i}; }
}  // namespace img

// ---- Text slots ---------------------------------------------------------------------------
namespace txt {
inline constexpr Text notice_template{0};
inline constexpr Text detail_name{1};
inline constexpr Text detail_level{2};
inline constexpr Text detail_gold{3};
inline constexpr Text detail_exp{4};
inline constexpr Text detail_attack{5};
inline constexpr Text detail_defence{6};
inline constexpr Text detail_hp{7};
inline constexpr Text detail_speed{8};
inline constexpr Text battle_float_template{9};
inline constexpr Text item_name{10};
inline constexpr Text item_description{11};
inline constexpr Text world_clock{12};
inline constexpr Text map_status{13};
inline constexpr Text result_word{14};
inline constexpr Text result_message{15};
inline constexpr Text detail_stars{16};
inline constexpr Text star_up_current{17};
inline constexpr Text star_up_next{18};
inline constexpr Text star_up_description{19};
inline constexpr Text hero_count{20};
inline constexpr Text skill_popup_levels{21};
inline constexpr Text skill_popup_name{22};
inline constexpr Text battle_banner{23};
inline constexpr Text battle_round{24};
inline constexpr Text feed{25};
inline constexpr Text inscription_total_attack{26};
inline constexpr Text inscription_total_defence{27};
inline constexpr Text inscription_total_hp{28};
inline constexpr Text inscription_total_speed{29};
inline constexpr Text awaken_attack{30};
inline constexpr Text awaken_hp{31};
inline constexpr Text awaken_damage{32};
inline constexpr Text awaken_level{33};
inline constexpr Text awaken_confirm_level{34};
inline constexpr Text awaken_confirm_stones{35};
inline constexpr Text emblem_lines{36};
inline constexpr Text emblem_name{37};
inline constexpr Text socket_emblem_name{38};
inline constexpr Text socket_emblem_base{39};
inline constexpr Text socket_emblem_skills{40};
inline constexpr Text detail_attributes_left{41};
inline constexpr Text detail_attributes_right{42};
inline constexpr Text battle_log{43};
inline constexpr Text farm_totals{44};
inline constexpr Text emblem_owner{45};
inline constexpr Text shop_crystals{46};
inline constexpr Text crystal_count{47};
inline constexpr Text shop_countdown{48};
inline constexpr Text ad_status{49};
inline constexpr Text summon_level{50};
inline constexpr Text summon_level_cost{51};
inline constexpr Text sweep_message{52};
inline constexpr Text sweep_action{53};
inline constexpr Text age_result{54};
inline constexpr Text backup_none{145};
inline constexpr Text top_crystals{150};  // our own: the top bar's resources
inline constexpr Text top_gold{151};
inline constexpr Text top_exp{152};
inline constexpr Text result_map_left{153};  // our own: what a won map still holds
inline constexpr Text backup_confirm_message{146};
inline constexpr Text export_path{147};  // our own: where export writes and import reads
// Our own: the bag's empty line and the item panel's count.
inline constexpr Text bag_empty{160};
inline constexpr Text item_count{161};
inline constexpr Text altar_empty{170};  // our own: the altar's line when no heroine can be offered
inline constexpr Text star_chooser_hint{130};  // how many heroes the open star-up slot may take
inline constexpr Text summon_contracts_held{131};  // our own: contracts of light held, under the summon button

constexpr Text inscription_total(int k) { return {inscription_total_attack.n + k}; }  // k 0..3
}  // namespace txt

// ---- Container slots (parents of generated lists) ----------------------------------------
namespace box {
inline constexpr Container map_nodes{0};
inline constexpr Container notices{1};
inline constexpr Container bag_entries{2};
inline constexpr Container hero_cards{3};
inline constexpr Container battle_units{4};  // unit views and floating battle texts
inline constexpr Container lineup_cards{5};
inline constexpr Container summon_cards{6};
inline constexpr Container star_materials{7};
inline constexpr Container farm_plots{8};
inline constexpr Container achievements{9};
inline constexpr Container emblem_choices{10};
inline constexpr Container altar_cards{11};
inline constexpr Container shop_offers{12};
}  // namespace box

}  // namespace slot
