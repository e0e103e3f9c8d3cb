/*
 * Turns a time into local text through strftime, and a double into short decimal text by
 * rearranging the digits and exponent that snprintf gives.
 */
#include "engine/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lv {

std::string local_time(std::time_t t, const char* format) {
  char buf[64];
  std::tm tm{};
  localtime_r(&t, &tm);
  // strftime returns 0 when the text and its terminator do not fit in the 64 bytes, and the result
  // is then empty.
  return std::strftime(buf, sizeof buf, format, &tm) ? buf : "";
}

// Rounded to 7 significant digits, written as a plain decimal while the decimal exponent is
// within [-5, 15) and in scientific form ("1.5e+20") outside it.
std::string format_float(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (v == 0) return "0";

  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", v);  // [-]d.dddddde[+-]xx
  std::string s(buf);
  const bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  const size_t epos = s.find('e');
  // The exponent is read after rounding, so 9.99999999 arrives as 1.000000e+01 and comes out as
  // "10".
  const int exp = std::atoi(s.c_str() + epos + 1);
  std::string digits = s.substr(0, 1) + s.substr(2, epos - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (exp >= 15 || exp < -5) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += e;
  } else if (exp >= 0) {
    // For 1234.5 the digits are "12345" and exp is 3, so four digits go before the point.
    const size_t int_len = static_cast<size_t>(exp) + 1;
    if (digits.size() <= int_len) {
      out = digits + std::string(int_len - digits.size(), '0');
    } else {
      out = digits.substr(0, int_len) + "." + digits.substr(int_len);
    }
  } else {
    out = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  }
  return neg ? "-" + out : out;
}

}  // namespace lv
