#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "engine/recycling_list.h"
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

// Lists of a fixed number of copies, in creation order.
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
    {.name = "list_button_chengjiu_sz", .own = &zhuye::list_button_chengjiu_sz,
     .button = but::achievement_row_template, .container = box::achievements, .count = 10,
     .child = 1, .on_child = [](zhuye& z, int i) { z.chengjiu_click(i); }},
    {.name = "list_button_shangdian", .own = &zhuye::list_button_shangdian,
     .button = but::shop_offer_template, .container = box::shop_offers, .count = 10,
     .on_entry = [](zhuye& z, int i) { z.shangdian_click(i); }},
};

// One long list in a scroll view, made once at start-up as a recycling list: only the entries in
// sight exist as copies of the template, bound to the entry they show as the list scrolls, so a
// list is never cut off however long it grows. Entry i's click goes to the copy (`on_entry`)
// and/or its button child `child` (`on_child`), each told the entry's index.
struct Recycled {
  const char* name;
  Controls zhuye::*own;  // the copies made so far
  slot::Button button{-1};
  slot::Image image{-1};
  slot::Container container;
  int columns = 1;
  float pitch_x = 0, pitch_y;  // from one entry's centre to the next one's
  float inset;                 // from the view's top edge to the first row's centre
  void (*bind)(zhuye&, lv::Control&, size_t);
  void (*on_entry)(zhuye&, int) = nullptr;
  int child = 0;
  void (*on_child)(zhuye&, int) = nullptr;
};

const Recycled kRecycled[] = {
    {.name = "list_button_juese", .own = &zhuye::list_button_juese,
     .button = but::hero_tab_card_template, .container = box::hero_cards,
     .columns = 5, .pitch_x = 194, .pitch_y = 234, .inset = 125,
     .bind = [](zhuye& z, lv::Control& c, size_t i) { z.juese_lie_tian(c, i); },
     .on_entry = [](zhuye& z, int i) { z.juese_click(i); }},
    {.name = "list_button_wupin", .own = &zhuye::list_button_wupin,
     .button = but::bag_entry_template, .container = box::bag_entries,
     .columns = 5, .pitch_x = 180, .pitch_y = 200, .inset = 100,
     .bind = [](zhuye& z, lv::Control& c, size_t i) { z.beibao_int == 1 ? z.zhuangbei_tian(c, i) : z.wupin_tian(c, i); },
     .on_entry = [](zhuye& z, int i) { z.wupin_click(i); }},
    {.name = "list_button_juese_xz", .own = &zhuye::list_button_juese_xz,
     .button = but::hero_card_template, .container = box::lineup_cards,
     .columns = 6, .pitch_x = 164, .pitch_y = 172, .inset = 80,
     .bind = [](zhuye& z, lv::Control& c, size_t i) { z.shangzhen_tian(c, i); },
     .on_entry = [](zhuye& z, int i) { z.shangzhen_click(i); }},
    {.name = "list_button_juese_jt", .own = &zhuye::list_button_juese_jt,
     .button = but::hero_card_template, .container = box::altar_cards,
     .columns = 6, .pitch_x = 164, .pitch_y = 172, .inset = 80,
     .bind = [](zhuye& z, lv::Control& c, size_t i) { z.jitan_tian(c, i); },
     .on_entry = [](zhuye& z, int i) { z.jitan_click(i); }},
    {.name = "list_button_shengxing_xz", .own = &zhuye::list_button_shengxing_xz,
     .button = but::hero_card_template, .container = box::star_materials,
     .columns = 6, .pitch_x = 158, .pitch_y = 172, .inset = 94,
     .bind = [](zhuye& z, lv::Control& c, size_t i) { z.shengxing_tian(c, i); },
     .on_entry = [](zhuye& z, int i) { z.shengxing_click(i); }},
    {.name = "list_button_nongtian_sz", .own = &zhuye::list_button_nongtian_sz,
     .button = but::farm_plot_template, .container = box::farm_plots,
     .pitch_y = 172, .inset = 86,
     .bind = [](zhuye& z, lv::Control& c, size_t i) { z.nongtian_tian(c, i); },
     .on_entry = [](zhuye& z, int i) { z.nongtian_click(i); },
     .child = 1, .on_child = [](zhuye& z, int i) { z.nongtian_shengji(i); }},
    {.name = "list_image_wenyao_sz", .own = &zhuye::list_image_wenyao_sz,
     .image = img::emblem_choice_template, .container = box::emblem_choices,
     .pitch_y = 186, .inset = 85,
     .bind = [](zhuye& z, lv::Control& c, size_t i) { z.wenyao_xz_tian(c, i); },
     .child = 0, .on_child = [](zhuye& z, int i) { z.wenyao_xiangqian(i); }},
};

lv::Control* template_of(const zhuye& z, slot::Button b, slot::Image im) {
  return b.n >= 0 ? z.button(b) : z.image(im);
}

void make(zhuye& z, const Recycled& r) {
  Controls& copies = z.*r.own;
  copies.clear();
  lv::Control* tmpl = template_of(z, r.button, r.image);
  lv::Control* box = z.container(r.container);
  if (!tmpl || !box) return;  // this scene has no such screen
  const lv::Control* view = box->parent();
  const float top = (view ? view->h / 2 : box->h / 2) - r.inset;
  lv::RecyclingList& list = lv::RecyclingList::of(
      *box, *tmpl,
      {.columns = r.columns, .pitch_x = r.pitch_x, .pitch_y = r.pitch_y,
       .first = {-(r.columns - 1) / 2.0f * r.pitch_x, top, 0}},
      {.made =
           [&z, &r, box](lv::Control& c) {
             (z.*r.own).push_back(&c);
             if (!r.on_child) return;
             if (auto* b = c.button_child(r.child))
               b->on_click([&z, &r, box, copy = &c] {
                 lv::RecyclingList* l = lv::RecyclingList::in(*box);
                 auto i = l ? l->index_of(*copy) : std::nullopt;
                 if (!i) return;
                 JsonSaveLoadModule::Dongzuo action;
                 r.on_child(z, static_cast<int>(*i));
               });
           },
       .bind = [&z, &r](lv::Control& c, size_t i) { r.bind(z, c, i); },
       .tap = r.on_entry ? std::function<void(size_t)>([&z, &r](size_t i) {
         JsonSaveLoadModule::Dongzuo action;  // each tap is one action, as a command is
         r.on_entry(z, static_cast<int>(i));
       })
                         : nullptr});
  copies = list.copies();
  z.host.scene().recycling_lists[r.name] = &list;
}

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
  for (const Recycled& r : kRecycled) make(*this, r);
  juese_lie_zt.juese_lie_moshi = -1;  // the hero tab's list shows nothing yet
}

lv::RecyclingList* zhuye::liebiao(slot::Container box) const {
  lv::Control* c = container(box);
  return c ? lv::RecyclingList::in(*c) : nullptr;
}

void zhuye::liebiao_tian(slot::Container box, size_t n) {
  if (lv::RecyclingList* l = liebiao(box)) l->reset(n);
}

lv::Control* zhuye::liebiao_kapian(slot::Container box, size_t i) const {
  lv::RecyclingList* l = liebiao(box);
  return l ? l->bound(i) : nullptr;
}
