/*
 * Changes only the root tag of an SVG text and copies everything before and after it unchanged.
 * svg_sized finds that tag, has attributes() split it into pairs, drops the ones that decide size
 * or fitting and writes new ones. Anything it cannot read gives nullopt.
 */
#include "engine/render_svg.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace lv {

namespace {

struct Attr {
  // The raw text between the quotes, with entities left undecoded, so it can be written back as it
  // was.
  std::string name, value;
};

// A length such as "128", "128px" or "12.5": its number, or a negative value for anything else
// (percentages and other units say nothing about the picture's own size).
double length(const std::string& v) {
  char* end = nullptr;
  const double d = std::strtod(v.c_str(), &end);
  if (end == v.c_str()) return -1;
  const std::string unit(end);
  return unit.empty() || unit == "px" ? d : -1;
}

// The attributes of the tag between `from` and `to` (exclusive), or false when it does not read as tag attributes.
bool attributes(const std::string& s, size_t from, size_t to, std::vector<Attr>& out) {
  size_t i = from;
  while (i < to) {
    while (i < to && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i >= to || s[i] == '/') break;
    const size_t name_start = i;
    while (i < to && s[i] != '=' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    Attr a{s.substr(name_start, i - name_start), {}};
    while (i < to && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i >= to || s[i] != '=') return false;
    ++i;
    while (i < to && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i >= to || (s[i] != '"' && s[i] != '\'')) return false;
    const char q = s[i++];
    const size_t close = s.find(q, i);
    // svg_sized ends the tag at its first '>', so a value that itself holds '>' has its closing
    // quote past `to` and is refused here.
    if (close == std::string::npos || close >= to) return false;
    a.value = s.substr(i, close - i);
    i = close + 1;
    out.push_back(std::move(a));
  }
  return true;
}

}  // namespace

std::optional<std::string> svg_sized(const std::string& svg, int w, int h) {
  if (w <= 0 || h <= 0) return std::nullopt;
  size_t at = 0;
  while ((at = svg.find("<svg", at)) != std::string::npos) {
    const char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
    if (std::isspace(static_cast<unsigned char>(next)) || next == '>' || next == '/') break;
    at += 4;
  }
  if (at == std::string::npos) return std::nullopt;
  const size_t end = svg.find('>', at);
  if (end == std::string::npos) return std::nullopt;
  size_t body_end = end;
  // Stops before the slash of "<svg ... />", so the copied tail keeps the root self-closing.
  if (body_end > at && svg[body_end - 1] == '/') --body_end;
  std::vector<Attr> attrs;
  if (!attributes(svg, at + 4, body_end, attrs)) return std::nullopt;

  double ow = -1, oh = -1;
  bool has_box = false;
  std::string kept;
  for (const Attr& a : attrs) {
    if (a.name == "width") ow = length(a.value);
    else if (a.name == "height") oh = length(a.value);
    else if (a.name == "viewBox") has_box = true;
    if (a.name == "width" || a.name == "height" || a.name == "preserveAspectRatio") continue;
    // One of the two quotes always fits: the value was delimited by a quote it cannot contain.
    const char q = a.value.find('"') == std::string::npos ? '"' : '\'';
    kept += " " + a.name + "=" + q + a.value + q;
  }
  if (!has_box) {
    // The old size becomes the coordinate system: width="64px" height="32" gives viewBox "0 0
    // 64.000000 32.000000". A width of "100%" has no number to use.
    if (ow <= 0 || oh <= 0) return std::nullopt;
    kept += " viewBox=\"0 0 " + std::to_string(ow) + " " + std::to_string(oh) + "\"";
  }
  const std::string root = "<svg" + kept + " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                           "\" preserveAspectRatio=\"none\"";
  return svg.substr(0, at) + root + svg.substr(body_end);
}

}  // namespace lv
