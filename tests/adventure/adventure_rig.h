#pragma once
// The game started headless with a starter hero chosen, and small look-ups the adventure tests share.

#include <string>

#include "shell/game_rig.h"

struct AdventureRig : GameRig {
  zhuye* game = nullptr;

  AdventureRig() {
    start();
    game = z.get();
    game->xuanze_juese(0);
  }

  ditu& map(int i) { return game->data.ditu_sz[i]; }
  ditu& current() { return map(game->data.ditu_in); }
  // Every node of the current map used up, as if the player had collected and fought them all.
  void spend_all() {
    for (auto& x : current().ditu_xj) x.battle = -1;
  }
  // Whether a notice with this message is on screen.
  bool notice(const std::string& m) const {
    for (lv::Control* n : z->texts_list)
      if (n->group.alpha > 0 && n->text_child(1) && n->text_child(1)->text == m) return true;
    return false;
  }
  bool feed_has(const std::string& m) const {
    for (const auto& l : z->list_xinxi_sz)
      if (l == m) return true;
    return false;
  }
  void counted_seconds(int n) { ticks(n * lv::kTicksPerSecond); }
  void seconds(double s) { ticks(static_cast<int>(s * lv::kTicksPerSecond + 0.5)); }
};

inline bool shown(const lv::Control* c) { return c && c->group.alpha > 0; }
