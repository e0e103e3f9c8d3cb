#pragma once
// A sensible player that plays the whole game through the same taps a player makes, and keeps a
// table of how long each map took. Used by lumivar-sim. Each habit of the player can be turned
// off, so a run without it shows what it is worth.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/host.h"

class zhuye;
struct juese;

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

// What the player does each round; every habit is on unless a flag turns it off.
struct Habits {
  bool video = true;         // watches the one video that grants the sweep right
  bool revisit = true;       // goes back to cleared maps (or sweeps them) for their refills
  bool shop = true;          // buys at every refresh, the free offer first
  bool stars = true;         // stars up a core of six, with fodder built outside the lineup
  bool altar = true;         // sacrifices surplus heroines and buys copies of the core
  bool awaken = true;        // awakens the core and fills its sockets
  bool merge = true;         // merges emblems
  bool inscriptions = true;  // raises inscriptions
  bool farm_balance = true;  // builds the plot kind, gold or experience, that runs shorter
};

class Player {
 public:
  Player(lv::Host& host, zhuye& game, Habits habits = {}) : host_(host), z_(game), h_(habits) {}

  // Plays until a limit is reached.
  bool play(const Limits& limits);

  const std::vector<MapCleared>& cleared() const { return cleared_; }
  int64_t taps() const { return taps_; }
  double game_minutes() const;

 private:
  lv::Host& host_;
  zhuye& z_;
  Habits h_;
  std::vector<MapCleared> cleared_;
  int64_t taps_ = 0, taps_at_last_clear_ = 0;
  std::vector<int32_t> core_;          // record ids of the six heroines the player builds
  int64_t shop_round_ = -1;            // the shop refresh last bought from
  std::string last_loss_;              // the team as it was when the frontier was last lost
  double last_loss_minutes_ = -1e9;

  // A tap on the centre of a control, scrolled into view first, as the script runner does.
  bool tap_slot(int button_slot);
  bool tap_entry(const std::string& list, int index, int child = -1);
  bool tap_path(const std::string& path);  // a scene control that has no slot (the video's close)
  void wait_seconds(double s);
  bool shown(int button_slot) const;

  // State read to decide; every change goes through a tap.
  const juese* hero(int32_t id) const;
  bool in_lineup(int32_t id) const;
  bool is_core_jid(int32_t jid) const;
  int32_t frontier() const;  // the first map never cleared
  bool map_ready(int32_t m) const;

  void close_popups();
  void go_to_map(int32_t m);
  void collect_nodes();
  bool fight_here();  // fights the current map's battle node with the core; true on a win
  void watch_video();
  void sweep();
  void revisit_maps();
  void use_items();
  void shop();
  void summon();
  void pick_core();
  void set_lineup();
  // One star-up of H with heroines chosen from the candidates; false when a slot cannot be filled.
  bool star_up(int32_t id, const std::set<int32_t>& keep);
  bool plan_star_up(const juese& H, const std::set<int32_t>& keep, std::vector<int32_t> (&pick)[3]) const;
  bool make_fodder(int32_t star, std::set<int32_t> keep, int depth);
  void stars();
  void altar();
  bool open_hero(int32_t id);
  void level_up();
  void awaken_and_socket();
  void merge_emblems();
  void farm();
  void claim_achievements();
  void raise_inscriptions();
  std::string team_signature() const;
  void note_clears();
};

}  // namespace autoplay
