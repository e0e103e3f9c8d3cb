#include <unordered_map>

#include "core/json_save_load_module.h"
#include "engine/host.h"
#include "shell/zhuye.h"

namespace {

// The panels Back closes, each by the tap that closes it on screen: the panel itself, or its
// close button.
struct Closable {
  slot::Button panel;
  slot::Button by;
};
constexpr Closable kClosable[] = {
    {.panel = slot::but::item_panel,           .by = slot::but::item_panel},
    {.panel = slot::but::hero_detail_panel,    .by = slot::but::hero_detail_close},
    {.panel = slot::but::lineup_panel,         .by = slot::but::lineup_close},
    {.panel = slot::but::result_panel,         .by = slot::but::result_panel},
    {.panel = slot::but::star_chooser_panel,   .by = slot::but::star_chooser_panel},
    {.panel = slot::but::skill_popup,          .by = slot::but::skill_popup},
    {.panel = slot::but::farm_create_dialog,   .by = slot::but::farm_create_dialog},
    {.panel = slot::but::inscription_panel,    .by = slot::but::inscription_panel},
    {.panel = slot::but::awaken_confirm_panel, .by = slot::but::awaken_confirm_panel},
    {.panel = slot::but::emblem_panel,         .by = slot::but::emblem_panel},
    {.panel = slot::but::merge_panel,          .by = slot::but::merge_close},
    {.panel = slot::but::socket_chooser_panel, .by = slot::but::socket_chooser_panel},
    {.panel = slot::but::spare_panel,          .by = slot::but::spare_panel},
    {.panel = slot::but::sweep_dialog,         .by = slot::but::sweep_dialog},
    {.panel = slot::but::shop_panel,           .by = slot::but::shop_panel},
    {.panel = slot::but::crystal_panel,        .by = slot::but::crystal_panel},
    {.panel = slot::but::reset_panel,          .by = slot::but::reset_panel},
    {.panel = slot::but::backup_confirm_panel, .by = slot::but::backup_confirm_panel},
    {.panel = slot::but::quit_confirm_panel,   .by = slot::but::quit_confirm_panel},
};

// Drawing order: a control drawn later is above one drawn earlier. Also finds the topmost shown
// screen-wide button: an overlay Back cannot close (a playing video, the verification refusal)
// keeps Back from reaching the panels beneath it.
void number(lv::Control& c, int& next, std::unordered_map<const lv::Control*, int>& order, int& overlay_at) {
  order[&c] = next++;
  if (c.kind == lv::Kind::Button && c.w >= lv::kCanvasW && c.h >= lv::kCanvasH && c.effectively_interactable())
    overlay_at = order[&c];
  for (auto& ch : c.children()) number(*ch, next, order, overlay_at);
}

}  // namespace

void zhuye::fanhui() {
  std::unordered_map<const lv::Control*, int> order;
  int next = 0, overlay_at = -1;
  number(host.scene().root(), next, order, overlay_at);
  const Closable* top = nullptr;
  int top_at = -1;
  for (const Closable& c : kClosable) {
    lv::Control* p = button(c.panel);
    if (!p || !p->effectively_interactable()) continue;
    if (order[p] > top_at) top_at = order[p], top = &c;
  }
  if (overlay_at > top_at) return;  // the screen belongs to something Back does not close
  if (!top) {
    panel_dis(button(slot::but::quit_confirm_panel), 1);
    return;
  }
  if (lv::Control* by = button(top->by)) by->click();
}

void zhuye::baocun_quanbu() {
  JsonSaveLoadModule::Dongzuo all;  // the seven records together, as one state
  JsonSaveLoadModule::SaveData(data);
  JsonSaveLoadModule::SaveData(wp_data);
  JsonSaveLoadModule::SaveData(nongtian_sz);
  JsonSaveLoadModule::SaveData(tima_data);
  if (juese_data) JsonSaveLoadModule::SaveData(*juese_data);
  JsonSaveLoadModule::SaveData(zhuangbei_data);
  JsonSaveLoadModule::SaveData(shangdian_data);
}
