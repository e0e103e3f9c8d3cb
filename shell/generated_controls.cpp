#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

namespace {

using Controls = std::vector<lv::Control*>;

// One list of controls copied from a template into a container at start-up. A list is held
// either by the controller (`own`) or by globe (`shared`). Entry i's click goes to the entry
// itself (`on_entry`) and/or to its button child `child` (`on_child`), each told its own i.
struct Generated {
  const char* name;
  Controls zhuye::*own = nullptr;
  Controls* shared = nullptr;
  // The template: exactly one of these names a slot.
  slot::Button button{-1};
  slot::Image image{-1};
  slot::Text text{-1};
  slot::Container container;
  int count;
  void (*on_entry)(zhuye&, int) = nullptr;
  int child = 0;
  void (*on_child)(zhuye&, int) = nullptr;
  void (*setup)(zhuye&, lv::Control*, int) = nullptr;
};

using namespace slot;

// In creation order. Features fill in the click handlers as they land.
const Generated kGenerated[] = {
    {.name = "list_button_ditu", .own = &zhuye::list_button_ditu,
     .button = but::map_node_template, .container = box::map_nodes, .count = 40,
     .on_entry = [](zhuye& z, int i) { z.ditu_click(i, 0); }},
    {.name = "list_button_zhoahuan", .own = &zhuye::list_button_zhoahuan,
     .button = but::summon_card_template, .container = box::summon_cards, .count = 10},
    {.name = "list_battle_player", .shared = &zhandou_kongjian().list_battle_player,
     .button = but::battle_unit_template, .container = box::battle_units, .count = 12,
     .setup = [](zhuye&, lv::Control* c, int i) { c->pos = {globe::zxxx[i], globe::zyyy[i], 0}; }},
    {.name = "list_battle_text", .shared = &zhandou_kongjian().list_battle_text,
     .text = txt::battle_float_template, .container = box::battle_units, .count = 24},
    {.name = "list_button_juese_xz", .own = &zhuye::list_button_juese_xz,
     .button = but::hero_card_template, .container = box::lineup_cards, .count = 40,
     .on_entry = [](zhuye& z, int i) { z.shangzhen_click(i); }},
    {.name = "list_button_juese_jt", .own = &zhuye::list_button_juese_jt,
     .button = but::hero_card_template, .container = box::altar_cards, .count = 30,
     .on_entry = [](zhuye& z, int i) { z.jitan_click(i); }},
    {.name = "list_button_shengxing_xz", .own = &zhuye::list_button_shengxing_xz,
     .button = but::hero_card_template, .container = box::star_materials, .count = 50,
     .on_entry = [](zhuye& z, int i) { z.shengxing_click(i); }},
    {.name = "list_button_nongtian_sz", .own = &zhuye::list_button_nongtian_sz,
     .button = but::farm_plot_template, .container = box::farm_plots, .count = 20,
     .on_entry = [](zhuye& z, int i) { z.nongtian_click(i); },
     .child = 1, .on_child = [](zhuye& z, int i) { z.nongtian_shengji(i); },
     .setup = [](zhuye& z, lv::Control* c, int) { z.panel_dis(c, 1); }},
    {.name = "list_button_chengjiu_sz", .own = &zhuye::list_button_chengjiu_sz,
     .button = but::achievement_row_template, .container = box::achievements, .count = 10,
     .child = 1, .on_child = [](zhuye& z, int i) { z.chengjiu_click(i); }},
    {.name = "list_image_wenyao_sz", .own = &zhuye::list_image_wenyao_sz,
     .image = img::emblem_choice_template, .container = box::emblem_choices, .count = 20,
     .child = 0, .on_child = [](zhuye& z, int i) { z.wenyao_xiangqian(i); },
     .setup = [](zhuye&, lv::Control* c, int) { zhuye::set_text(c, 0, "111"); }},
    {.name = "list_button_shangdian", .own = &zhuye::list_button_shangdian,
     .button = but::shop_offer_template, .container = box::shop_offers, .count = 10,
     .on_entry = [](zhuye& z, int i) { z.shangdian_click(i); }},
};

lv::Control* template_of(const zhuye& z, const Generated& g) {
  if (g.button.n >= 0) return z.button(g.button);
  if (g.image.n >= 0) return z.image(g.image);
  return z.text(g.text);
}

}  // namespace

void zhuye::chushihua_kongjian() {
  for (const Generated& g : kGenerated) {
    Controls& list = g.own ? this->*g.own : *g.shared;
    list.clear();  // a second start in one process must not keep copies of a scene now gone
    host.scene().lists[g.name] = &list;
    lv::Control* tmpl = template_of(*this, g);
    lv::Control* parent = container(g.container);
    if (!tmpl || !parent) continue;  // this scene has no such screen
    for (int i = 0; i < g.count; ++i) {
      lv::Control* c = lv::instantiate(*tmpl, *parent);
      list.push_back(c);
      if (g.setup) g.setup(*this, c, i);
      // Each tap is one action, as a command is.
      if (g.on_entry)
        c->on_click([this, i, run = g.on_entry] {
          JsonSaveLoadModule::Dongzuo action;
          run(*this, i);
        });
      if (g.on_child)
        if (auto* b = c->button_child(g.child))
          b->on_click([this, i, run = g.on_child] {
            JsonSaveLoadModule::Dongzuo action;
            run(*this, i);
          });
    }
  }
  // Lists filled later or by hand, so scripts can reach them too.
  auto& lists = host.scene().lists;
  lists["list_button_candan"] = &list_button_candan;
  lists["list_button_nongtian_caidan"] = &list_button_nongtian_caidan;
  lists["list_image_chengzhen_sz"] = &list_image_chengzhen_sz;
  lists["texts_list"] = &texts_list;
  juese_lie_zhuce();
  wupin_lie_zhuce();
}
