#include <string>

#include "catalogue/globe.h"

// Worked in whole hundredths of the unit, so the shown value is truncated exactly and stays
// right however large the count.
std::string globe::int_str(int64_t sz) {
  if (sz < 10000) return std::to_string(sz);

  const bool wan = sz < 100000000;
  const int64_t hundredths = sz / (wan ? 100 : 1000000);
  std::string out = std::to_string(hundredths / 100);
  const int64_t frac = hundredths % 100;
  if (frac != 0) {
    out += '.';
    out += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
  }
  return out + (wan ? "w" : "e");
}
