#pragma once
// A simple greedy player that plays the whole game through the same taps a player makes, and
// keeps a table of how long each map took. Used by lumivar-sim.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/host.h"

class zhuye;

namespace autoplay {

struct MapCleared {
  int32_t map;           // index along the chain
  std::string name;
  double game_minutes;   // play time since the start when it was first cleared
  int64_t taps;          // taps since the previous map was cleared
  int32_t team_level;    // highest heroine level then
  int32_t heroes;        // heroines owned then
};

struct Limits {
  double game_minutes = 600;  // stop after this much play
  int32_t last_map = 30;      // or once this map is cleared
};

class Player {
 public:
  Player(lv::Host& host, zhuye& game) : host_(host), z_(game) {}

  // Plays until a limit is reached; false when the game stopped answering (a stuck screen).
  bool play(const Limits& limits);

  const std::vector<MapCleared>& cleared() const { return cleared_; }
  int64_t taps() const { return taps_; }
  double game_minutes() const;

 private:
  lv::Host& host_;
  zhuye& z_;
  std::vector<MapCleared> cleared_;
  int64_t taps_ = 0, taps_at_last_clear_ = 0;
  int32_t losses_in_a_row_ = 0;

  // A tap on the centre of a control, scrolled into view first, as the script runner does.
  bool tap_slot(int button_slot);
  bool tap_entry(const std::string& list, int index, int child = -1);
  void wait_seconds(double s);
  bool shown(int button_slot) const;

  void close_popups();
  void collect_nodes();
  void summon();
  void use_items();
  void level_up();
  // Raises the stars of the strongest heroines with the weakest others as material.
  void star_up();
  // Awakens the strongest heroines with stones and fills their open sockets with free emblems.
  void awaken_and_socket();
  void merge_emblems();
  // Opens card i of the owned list in the detail panel; false when it is not there.
  bool open_hero(int i);
  void build_farm();
  void claim_achievements();
  void raise_inscriptions();
  // Fights the current map's battle node; true on a win.
  bool fight();
  void move_on();
  void note_clears();
};

}  // namespace autoplay
