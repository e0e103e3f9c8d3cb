/*
 * Builds the chart as one SVG string, appended in paint order so that later shapes cover earlier
 * ones: background, grid with labels, axis titles, progress line, dots. Two lambdas turn minutes
 * and map counts into pixels inside fixed margins, and everything plotted goes through them.
 */
#include "app/balance_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace autoplay {

namespace {

constexpr double kW = 720, kH = 420, kLeft = 70, kRight = 20, kTop = 30, kBottom = 50;

// Whole values print without decimals and others with one, so 5 gives "5" and 2.5 gives "2.5".
std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, v == std::floor(v) ? "%.0f" : "%.1f", v);
  return b;
}

// A round step for about `n` grid lines over `span`.
double step_for(double span, int n) {
  // With span 600 and n 8, raw is 75 and p is 10; 10, 20 and 50 are too small, so the step is 100.
  // The span must be above zero for the logarithm.
  const double raw = span / n, p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * p) return m * p;
  return 10 * p;
}

}  // namespace

std::string progression_svg(const std::vector<MapCleared>& cleared, double minutes_played) {
  // The floor of one minute keeps the division and step_for valid when nothing was played. The top
  // is 31 because map index 30 is plotted as 31 maps cleared.
  const double max_t = std::max(1.0, minutes_played), max_m = 31;
  auto x = [&](double t) { return kLeft + t / max_t * (kW - kLeft - kRight); };
  // SVG's y grows downwards, so the count is subtracted from the bottom edge: 0 maps lands at 370
  // and 31 at 30.
  auto y = [&](double m) { return kH - kBottom - m / max_m * (kH - kTop - kBottom); };
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kW) + "\" height=\"" + num(kH) +
                  "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"#161A33\"/>\n";
  const double ts = step_for(max_t, 8);
  // The small tolerance keeps the last grid line when repeated additions overshoot max_t by a
  // rounding error.
  for (double t = 0; t <= max_t + 1e-9; t += ts)
    s += "<line x1=\"" + num(x(t)) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(x(t)) + "\" y2=\"" + num(kH - kBottom) +
         "\" stroke=\"#2B3160\"/><text x=\"" + num(x(t)) + "\" y=\"" + num(kH - kBottom + 18) +
         "\" fill=\"#A9AED0\" text-anchor=\"middle\">" + num(t) + "</text>\n";
  for (int m = 0; m <= 30; m += 5)
    s += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(y(m)) + "\" x2=\"" + num(kW - kRight) + "\" y2=\"" + num(y(m)) +
         "\" stroke=\"#2B3160\"/><text x=\"" + num(kLeft - 8) + "\" y=\"" + num(y(m) + 4) +
         "\" fill=\"#A9AED0\" text-anchor=\"end\">" + std::to_string(m) + "</text>\n";
  s += "<text x=\"" + num((kLeft + kW - kRight) / 2) + "\" y=\"" + num(kH - 10) +
       "\" fill=\"#F4EEDC\" text-anchor=\"middle\">minutes of play</text>\n";
  s += "<text x=\"16\" y=\"" + num(kH / 2) + "\" fill=\"#F4EEDC\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
       num(kH / 2) + ")\">maps cleared</text>\n";
  std::string pts = num(x(0)) + "," + num(y(0));
  // Map indexes start at zero, so clearing map 0 lifts the line to 1. Points join in the vector's
  // order.
  for (const MapCleared& c : cleared) pts += " " + num(x(c.game_minutes)) + "," + num(y(c.map + 1));
  s += "<polyline fill=\"none\" stroke=\"#FFC94A\" stroke-width=\"2.5\" points=\"" + pts + "\"/>\n";
  for (const MapCleared& c : cleared)
    s += "<circle cx=\"" + num(x(c.game_minutes)) + "\" cy=\"" + num(y(c.map + 1)) + "\" r=\"3\" fill=\"#FF4900\"/>\n";
  s += "</svg>\n";
  return s;
}

}  // namespace autoplay
