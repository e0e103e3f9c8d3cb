#pragma once
// Number and time formatting and sorting helpers the game takes from its host.

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace lv {

// General float formatting: at most 7 significant digits, no trailing zeros or point ("1.5", "3", "-0.25").
std::string format_float(double v);

// `t` as local time in strftime's `format` ("%Y-%m-%d %H:%M").
std::string local_time(std::time_t t, const char* format);

// Stable sort with the caller's three-way comparison (negative: a before b).
template <class T, class Cmp>
void stable_sort(std::vector<T>& v, Cmp cmp) {
  std::stable_sort(v.begin(), v.end(), [&](const T& a, const T& b) { return cmp(a, b) < 0; });
}

}  // namespace lv
