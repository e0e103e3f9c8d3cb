#pragma once
// Ranges the saved values keep in play, shared by the rules that make them and the load-time
// repair that restores them.

#include <cstddef>
#include <cstdint>

// An emblem's socket code is socket * kJueseIdShangxian + owner hero id, so hero ids stay below it.
inline constexpr int32_t kJueseIdShangxian = 100000;

// The most emblems one save holds: far more than any player keeps, and a bag that full still
// writes a file the reader takes back (a few megabytes). Past it, a map emblem node pays one
// batch of reforge stones instead.
inline constexpr size_t kWenyaoShangxian = 100000;

// The most farm plots one save holds: each takes a building stone, which only the shop and
// achievements give, a couple at a time; a farm this large is past any player's patience, and its
// page still opens quickly. Past it the farm builds no more plots.
inline constexpr size_t kNongtianShangxian = 10000;

// The level of map i of the chain: (i + 1) squared, 1 for the first map and 961 for the last.
constexpr int32_t ditu_dengji(int32_t i) { return (i + 1) * (i + 1); }

// The highest level any combatant reaches in play: the last map's enemies.
inline constexpr int32_t kDengjiDing = ditu_dengji(30);

// The highest awakening level at star index x is 5x - 20: 40 at the top star.
constexpr int32_t juexing_ding(int32_t x) { return x > 4 ? 5 * x - 20 : 0; }
inline constexpr int32_t kJuexingDing = juexing_ding(12);

// The top inscription level: the bonus table ends there.
inline constexpr int32_t kMingwenDing = 16;
