#pragma once
// A battle screen built in code: the 12 unit views with their bars, badges and effects, the 24
// floating texts, the banner, round text and log, wired into globe like start-up does. Tests play
// battles on it headless. Destroying it unhooks globe again.

#include <functional>
#include <memory>
#include <vector>

#include "battle/bat_sudu.h"
#include "battle/battle.h"
#include "battle/kaizhan.h"
#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"
#include "engine/control.h"
#include "engine/effect_behaviours.h"
#include "engine/random.h"

struct BattleScreen {
  std::unique_ptr<lv::Control> screen = std::make_unique<lv::Control>(lv::Kind::Container, "screen");
  lv::Random rng;
  battle b{rng};

  explicit BattleScreen(uint64_t seed = 1) : rng(seed) {
    globe::chushihua_zhuangtai();
    globe::chushihua_juese();
    globe::chushihua_jineng();
    zhandou_kongjian().list_battle_player.clear();
    zhandou_kongjian().list_battle_text.clear();
    for (int s = 0; s < 12; ++s) {
      auto view = std::make_unique<lv::Control>(lv::Kind::Button, "unit" + std::to_string(s));
      view->pos = {globe::zxxx[s], globe::zyyy[s], 0};
      for (int k = 0; k < 15; ++k) {
        auto im = std::make_unique<lv::Control>(lv::Kind::Image);
        if (k >= 10) im->add_child(std::make_unique<lv::Control>(lv::Kind::Text));
        view->add_child(std::move(im));
      }
      auto pulse = std::make_unique<hong_bai>();
      pulse->ima2 = view->image_child(1);
      view->add_behaviour(std::move(pulse));
      auto fade = std::make_unique<jianyin2>();
      fade->but = view.get();
      view->add_behaviour(std::move(fade));
      zhandou_kongjian().list_battle_player.push_back(screen->add_child(std::move(view)));
    }
    for (int i = 0; i < 24; ++i) {
      auto t = std::make_unique<lv::Control>(lv::Kind::Text);
      t->group = {.alpha = 0, .interactable = false, .blocks = false};
      auto rise = std::make_unique<jianyin>();
      rise->obj = t.get();
      t->add_behaviour(std::move(rise));
      zhandou_kongjian().list_battle_text.push_back(screen->add_child(std::move(t)));
    }
    auto banner = std::make_unique<lv::Control>(lv::Kind::Text, "banner");
    auto slow = std::make_unique<jianyin2>();
    slow->but = banner.get();
    banner->add_behaviour(std::move(slow));
    zhandou_kongjian().jineng_name = screen->add_child(std::move(banner));
    zhandou_kongjian().huihe_txt = screen->add_child(std::make_unique<lv::Control>(lv::Kind::Text, "round"));
    zhandou_kongjian().rizhi_txt = screen->add_child(std::make_unique<lv::Control>(lv::Kind::Text, "log"));
    dangqian_zhandou().bating = false;
    globe::jiesuan = -1;
    dangqian_zhandou().zhuiji = false;
    dangqian_zhandou().zhuiji_id_sz.clear();
    dangqian_zhandou().bat_rizhi_sz.clear();
  }

  ~BattleScreen() {
    zhandou_kongjian().list_battle_player.clear();
    zhandou_kongjian().list_battle_text.clear();
    zhandou_kongjian().jineng_name = zhandou_kongjian().huihe_txt = zhandou_kongjian().rizhi_txt = nullptr;
    dangqian_zhandou().bating = false;
    dangqian_zhandou().list_players.clear();
    dangqian_zhandou().list_enemys.clear();
    dangqian_zhandou().list_bat_sudu_sz.clear();
    dangqian_zhandou().zhuiji = false;
    dangqian_zhandou().zhuiji_id_sz.clear();
  }

  lv::Control* view(int slot) const { return zhandou_kongjian().list_battle_player[slot]; }
  shuxing_obj& unit(int slot) { return *b.danwei(slot); }

  // Prepares a battle and lets the engine act on the two sides directly, as the loop does.
  void start(std::vector<shuxing_obj> players, std::vector<shuxing_obj> enemys) {
    kaizhan(std::move(players), std::move(enemys));
    b.subject_sz = &dangqian_zhandou().list_players;
    b.target_sz = &dangqian_zhandou().list_enemys;
  }
  // The side of `slot` acts on the other side in the next direct call.
  void acting(int slot) {
    b.subject_sz = slot < 6 ? &dangqian_zhandou().list_players : &dangqian_zhandou().list_enemys;
    b.target_sz = slot < 6 ? &dangqian_zhandou().list_enemys : &dangqian_zhandou().list_players;
  }
  // Living foes of the acting side, as the loop hands them to an action.
  std::vector<int32_t> foes() const {
    std::vector<int32_t> e;
    for (size_t i = 0; i < b.target_sz->size(); ++i)
      if ((*b.target_sz)[i].hp > 0) e.push_back(static_cast<int32_t>(i));
    return e;
  }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) b.FixedUpdate();
  }
  // Ticks until the result is posted; returns the ticks taken (or -1 past the limit).
  int play(int limit = 1000000) {
    for (int t = 1; t <= limit; ++t) {
      b.FixedUpdate();
      if (!dangqian_zhandou().bating) return t;
    }
    return -1;
  }
};

// A combatant with plain numbers; everything else at its defaults.
inline shuxing_obj danwei_of(int jid, float atk, float def, float hp, float sudu, int xingxing = 0) {
  shuxing_obj u;
  u.jid = jid;
  u.atk = atk;
  u.def = def;
  u.hp = u.maxhp = hp;
  u.sudu = sudu;
  u.xingxing = xingxing;
  u.nl = 0;
  return u;
}

// Percent draw as the engine makes it.
inline int draw(lv::Random& r) { return r.range(1, 101); }

// The first seed whose draws satisfy `want`, so a test can fix how the rolls of an action fall.
inline uint64_t seed_where(const std::function<bool(lv::Random&)>& want) {
  for (uint64_t s = 1;; ++s) {
    lv::Random r(s);
    if (want(r)) return s;
  }
}

// A seed whose draw after `skip` others is 1 (every chance succeeds) or 100 (none below 100 does).
inline uint64_t seed_rolling(bool low, int skip = 0) {
  return seed_where([&](lv::Random& r) {
    for (int i = 0; i < skip; ++i) draw(r);
    return draw(r) == (low ? 1 : 100);
  });
}
