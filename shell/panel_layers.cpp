// One panel reads at a time: the topmost open panel keeps its title ribbon and close button,
// those beneath it lose theirs until it closes; pop-up notices float where they cover none of
// its words or buttons.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "shell/zhuye.h"

namespace {

using namespace slot;

// Every panel that opens over the screen or over another panel: the five tab panels, the hero
// detail panel, and the pop-ups.
constexpr Button kMianban[] = {
    but::heroes_tab_panel,   but::bag_tab_panel,      but::summon_tab_panel,     but::town_tab_panel,
    but::hero_detail_panel,  but::item_panel,         but::lineup_panel,         but::result_panel,
    but::star_chooser_panel, but::skill_popup,        but::farm_create_dialog,   but::inscription_panel,
    but::awaken_confirm_panel, but::emblem_panel,     but::merge_panel,          but::socket_chooser_panel,
    but::spare_panel,        but::sweep_dialog,       but::shop_panel,           but::crystal_panel,
    but::reset_panel,        but::backup_confirm_panel, but::quit_confirm_panel, but::starter_panel,
};

// The ribbon and close mark go by these names; the title on a ribbon is its sibling.
bool biaoti_bufen(const lv::Control& c) { return c.name == "biaoti_di" || c.name == "biaoti" || c.name == "guanbi"; }

// Draw order: the place of each ancestor among its siblings, root first.
std::vector<size_t> cengci(const lv::Control* c) {
  std::vector<size_t> path;
  for (; c && c->parent(); c = c->parent()) {
    const auto& sib = c->parent()->children();
    for (size_t i = 0; i < sib.size(); ++i)
      if (sib[i].get() == c) path.push_back(i);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

struct Kuang {
  float bottom, top;
};

// A control's vertical extent on the canvas.
Kuang kuang(const lv::Control& c) {
  const float y = c.world_pos().y, h = c.h * std::fabs(c.world_scale().y);
  return {y - h / 2, y + h / 2};
}

}  // namespace

void zhuye::mianban_zhunbei() {
  if (!mianban_zt.mianban_sz.empty()) return;
  for (Button b : kMianban) {
    lv::Control* p = button(b);
    if (!p) continue;
    Mianban m{.panel = p, .order = cengci(p), .ribbon = {}};
    // Its own ribbon parts, not those of a panel nested in it.
    std::vector<lv::Control*> todo{p};
    while (!todo.empty()) {
      lv::Control* c = todo.back();
      todo.pop_back();
      for (const auto& k : c->children()) {
        bool nested = false;
        for (Button o : kMianban) nested = nested || button(o) == k.get();
        if (nested) continue;
        if (biaoti_bufen(*k)) {
          m.ribbon.push_back(k.get());
          // The title text that sits on the ribbon, whatever it is called.
          if (k->name == "biaoti_di")
            for (const auto& s : c->children())
              if (s->kind == lv::Kind::Text && std::fabs(s->pos.y - k->pos.y) < k->h / 2) m.ribbon.push_back(s.get());
        }
        todo.push_back(k.get());
      }
    }
    std::sort(m.ribbon.begin(), m.ribbon.end());
    m.ribbon.erase(std::unique(m.ribbon.begin(), m.ribbon.end()), m.ribbon.end());
    mianban_zt.mianban_sz.push_back(std::move(m));
  }
}

const zhuye::Mianban* zhuye::dingceng_mianban() {
  mianban_zhunbei();
  const Mianban* top = nullptr;
  for (const Mianban& m : mianban_zt.mianban_sz)
    if (m.panel->shown() && (!top || m.order > top->order)) top = &m;
  return top;
}

void zhuye::mianban_cengci(lv::Control* changed) {
  mianban_zhunbei();
  if (std::none_of(mianban_zt.mianban_sz.begin(), mianban_zt.mianban_sz.end(), [&](const Mianban& m) { return m.panel == changed; })) return;
  const Mianban* top = dingceng_mianban();
  for (const Mianban& m : mianban_zt.mianban_sz) {
    const bool keep = &m == top || !m.panel->shown();
    for (lv::Control* r : m.ribbon) r->group = keep ? lv::VisGroup{} : lv::VisGroup{.alpha = 0, .interactable = false, .blocks = false};
  }
  // Notices still floating move clear of the panel now on top.
  if (std::any_of(texts_list.begin(), texts_list.end(), [](lv::Control* n) { return n->group.alpha > 0; }))
    tishi_gengxin();
}

void zhuye::ye_qiehuan(lv::Control* im) {
  static constexpr Image kYe[] = {img::detail_page_attributes, img::detail_page_star_up, img::detail_page_awakening,
                                  img::town_page_farm,         img::town_page_achievements, img::town_page_inscriptions,
                                  img::town_page_altar};
  if (!im || im->group.alpha <= 0) return;
  if (std::none_of(std::begin(kYe), std::end(kYe), [&](Image y) { return image(y) == im; })) return;
  if (std::any_of(texts_list.begin(), texts_list.end(), [](lv::Control* n) { return n->group.alpha > 0; }))
    tishi_gengxin();
}

float zhuye::tishi_weizhi(float base, float below, float above) {
  const Mianban* top = dingceng_mianban();
  if (!top) return base;
  // What the player reads or taps on the topmost panel: its shown words and buttons.
  std::vector<Kuang> taken;
  std::vector<lv::Control*> todo{top->panel};
  while (!todo.empty()) {
    lv::Control* c = todo.back();
    todo.pop_back();
    if (c->group.alpha <= 0 || c->is_template) continue;
    const bool words = c->kind == lv::Kind::Text && !c->text.empty();
    const bool tap = c->kind == lv::Kind::Button && c != top->panel && c->h < lv::kCanvasH / 2;
    if (words || tap) taken.push_back(kuang(*c));
    for (const auto& k : c->children()) todo.push_back(k.get());
  }
  // Between the tab bar and the screen's top edge; a notice may pass over the top bar, which is
  // no panel's. Where every place covers something, the least covered one is taken.
  constexpr float kDi = -750, kDing = 955;
  const auto covered = [&](float b) {
    float sum = 0;
    for (const Kuang& k : taken) sum += std::max(0.0f, std::min(k.top, b + above) - std::max(k.bottom, b - below));
    return sum;
  };
  float best = base, least = -1;
  for (float d = 0; d < lv::kCanvasH; d += 10)
    for (float b : {base - d, base + d}) {
      if (b - below < kDi || b + above > kDing) continue;
      const float c = covered(b);
      if (least < 0 || c < least) best = b, least = c;
      if (c == 0) return b;
    }
  return best;
}
