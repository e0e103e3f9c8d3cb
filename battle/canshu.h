#pragma once
// Every number the battle plays by, in one table. The skill coefficients and chances by hero are
// balance tables of the catalogue (globe::bat_jineng_sh, bat_jineng_gl).
//
// Rows of three are read by one of two star scales of the unit whose rule it is:
//   tier   (xing_tier):   0 up to star index 5, 1 up to 9, 2 beyond (the loop and the normal-attack passives)
//   column (star_column): 0 up to star index 4, 1 up to 8, 2 beyond (the skills)

#include <array>
#include <cstdint>

namespace canshu {

using san_f = std::array<float, 3>;
using san_i = std::array<int32_t, 3>;

inline constexpr int32_t xing_tier(int32_t xingxing) { return xingxing <= 5 ? 0 : xingxing <= 9 ? 1 : 2; }
inline constexpr int32_t star_column(int32_t xingxing) { return xingxing <= 4 ? 0 : xingxing <= 8 ? 1 : 2; }

// ---- Timing, in fixed ticks ---------------------------------------------------------------------
inline constexpr int32_t lunge_ticks         = 10;                      // the actor steps forward, then acts
inline constexpr float   lunge_step          = 6;                       // canvas units per lunge tick
inline constexpr int32_t hit_ticks           = 45;                      // the hit plays out before the next actor
inline constexpr int32_t round_pause         = 20;                      // a new round
inline constexpr int32_t status_pause        = 40;                      // after round-start damage or regeneration
inline constexpr int32_t revive_pause        = 30;
// Two sides that out-heal each other would otherwise fight forever and hold the player on the
// battle screen; past this round the attackers have failed.
inline constexpr int32_t max_rounds          = 100;

// ---- Energy -------------------------------------------------------------------------------------
inline constexpr float   energy_full         = 100;                     // the skill goes off; also the cap
inline constexpr float   energy_attacking    = 50;                      // a normal attack, not a pursuit
inline constexpr float   energy_hit          = 15;                      // each hit taken, but none from a pursuit

// ---- Damage -------------------------------------------------------------------------------------
inline constexpr float   reduction_each      = 0.1f;                    // per reduction held, and once for any
inline constexpr float   reduction_cap       = 0.9f;
inline constexpr float   attack_up_factor    = 1.1f;                    // status texts: attack +10 %
inline constexpr float   armour_break_factor = 0.7f;                    // defence -30 %

// ---- Pursuit of hero 7, by the acting ally's tier -----------------------------------------------
inline constexpr int32_t pursuer             = 7;                       // hero id
inline constexpr san_i   pursuit_chance      = {50,    60,     70};

// ---- Normal-attack passives, by tier ------------------------------------------------------------
//                                              tier 0  tier 1  tier 2
inline constexpr san_f   true_damage         = {0.1f,  0.15f,  0.2f};   // hero 0, of its own maxhp
inline constexpr san_f   bleed_share         = {0.1f,  0.15f,  0.2f};   // hero 1, of its attack
inline constexpr san_i   sleep_chance        = {20,    30,     40};     // hero 2
inline constexpr san_f   round_guard         = {0.03f, 0.05f,  0.08f};  // hero 3, per round
inline constexpr san_i   cleanse_chance      = {20,    30,     40};     // hero 4
inline constexpr san_f   opening_bonus       = {0.2f,  0.6f,   0.8f};   // hero 5, round 1
inline constexpr san_f   blade_bonus         = {0.2f,  0.2f,   0.3f};   // hero 6
inline constexpr san_i   silence_chance      = {30,    45,     60};     // hero 8
inline constexpr san_i   freeze_chance       = {20,    25,     30};     // hero 9
inline constexpr san_i   guard_chance        = {10,    20,     30};     // hero 10
inline constexpr san_i   plague_chance       = {30,    50,     75};     // hero 11
inline constexpr san_f   volley_bonus        = {0.f,   0.1f,   0.2f};   // hero 12
inline constexpr san_f   lance_guard         = {0.25f, 0.2f,   0.15f};  // hero 13
inline constexpr san_i   lance_pursuit       = {50,    60,     70};     // hero 13
inline constexpr san_f   sweep_guard         = {0.4f,  0.2f,   0.f};    // hero 14
inline constexpr san_i   sweep_chance        = {50,    60,     70};     // hero 14
inline constexpr float   sweep_bonus         = 0.5f;                    // hero 14, when the chance falls
inline constexpr int32_t first_rounds        = 2;                       // bati and jixi count up to this round

// ---- Skills, by column --------------------------------------------------------------------------
//                                              col 0   col 1   col 2
inline constexpr san_f   cleave_share        = {0.2f,  0.4f,   0.6f};   // hero 6, of the target's maxhp
inline constexpr float   cleave_heal         = 0.2f;                    // hero 6, of that extra damage
inline constexpr san_f   desperate_line      = {0.f,   0.3f,   0.5f};   // hero 2, own hp share; none in col 0
inline constexpr float   desperate_bonus     = 0.2f;
inline constexpr san_f   execute_line        = {0.2f,  0.25f,  0.3f};   // hero 3, the target's hp share
inline constexpr float   shield_share        = 0.1f;                    // hero 10, of its maxhp
inline constexpr int32_t shielded_allies     = 2;                       // hero 10
inline constexpr int32_t heal_guard_from     = 5;                       // hero 4: from this star index its heal guards

// ---- Statuses put on: rounds (or turns, or charges) and hits ------------------------------------
inline constexpr int32_t stun_rounds         = 1;
inline constexpr int32_t no_revive_rounds    = 4;
inline constexpr int32_t sleep_rounds        = 1;
inline constexpr int32_t sleep_hits          = 2;                       // hits that wake the sleeper
inline constexpr int32_t imprison_rounds     = 1;
inline constexpr int32_t freeze_rounds       = 1;
inline constexpr int32_t silence_rounds      = 1;
inline constexpr int32_t timed_rounds        = 2;                       // reduction, shield, attack/armour, bleed
inline constexpr int32_t plague_charges      = 2;
inline constexpr float   plague_share        = 0.3f;                    // of the attacker's attack, per hit dealt
inline constexpr int32_t poison_rounds       = 2;
inline constexpr float   poison_share        = 0.2f;                    // of the caster's attack, per round

}  // namespace canshu
