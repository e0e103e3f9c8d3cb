#pragma once
// Emblem rules that the socket chooser, the bag, reforging and merging share: socket codes, the
// base bonus, skill names and the skill draw.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/random.h"

namespace wenyao {

inline constexpr int32_t kSocketCode = 100000;  // code = socket * kSocketCode + owner id
inline constexpr int32_t kSockets = 4;
inline constexpr int32_t kTopQuality = 4;  // no quality above this is ever made
// Awakening level a heroine needs before socket k takes an emblem.
inline constexpr std::array<int32_t, kSockets> juexing_mw_sz{5, 10, 15, 20};

inline int32_t socket_code(int32_t hero_id, int32_t socket) { return hero_id + socket * kSocketCode; }
inline int32_t owner_of(int32_t code) { return code % kSocketCode; }
inline int32_t socket_of(int32_t code) { return code / kSocketCode; }

// Attack and hit point bonus of a quality, in percent.
int32_t jichu(int32_t pinzhi);
// The quality's name ("" outside the table).
std::string pinzhi_name(int32_t pinzhi);
// "攻击:+8%        血量:+8%": the base bonus line of the chooser.
std::string jichu_line(int32_t pinzhi);
// Tier name and short skill name, e.g. 21 reads 高级狂暴; "" for a code outside the tables.
std::string jineng_name(int32_t code);
// The full skill line of the detail panel: tier name, then the text with its value filled in.
std::string jineng_line(int32_t code);
// The chooser's skill line: first skill name, five spaces, second skill name.
std::string jineng_names(const std::vector<int32_t>& jinneng);
// One or two fresh skills for an emblem of quality p, drawn in the order n, then r and skill.
std::vector<int32_t> chou_jineng(int32_t pinzhi, lv::Random& rng);

}  // namespace wenyao
