/*
 * Stores the window's rectangle and fullscreen flag as small JSON and decides where the next
 * window opens. Loading checks each number against the ranges below and sets valid only when all
 * four pass. Placement then tests that rectangle against the displays connected now, and falls
 * back to a centred window when none shows enough of it.
 */
#include "engine/window_place.h"

#include <algorithm>
#include <cstdint>

#include "engine/json_io.h"
#include "engine/log.h"

namespace lv {

namespace {
constexpr const char* kFile = "window.json";
constexpr int kMinSide = 200, kMaxSide = 16384, kMaxOffset = 1 << 20;
}  // namespace

namespace {
int overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }
}  // namespace

Rect place_window(const WindowPlace& saved, const std::vector<Rect>& displays, int w, int h) {
  if (saved.valid)
    for (const Rect& d : displays) {
      const int across = overlap(saved.x, saved.x + saved.w, d.x, d.x + d.w);
      // The bar spans kTitleBar units above y, so y itself must be at least 32 below the display's
      // top. A 1280 wide window at x = -1200 on a display starting at 0 shows 80 across, under the
      // 120 needed, and is rejected.
      const bool bar = saved.y - kTitleBar >= d.y && saved.y <= d.y + d.h && across >= std::min(saved.w, 120);
      const int64_t seen = int64_t{across} * overlap(saved.y, saved.y + saved.h, d.y, d.y + d.h);
      if (bar && seen * 4 >= int64_t{saved.w} * saved.h) return {saved.x, saved.y, saved.w, saved.h};
    }
  const Rect d = displays.empty() ? Rect{0, 0, w, h + kTitleBar} : displays.front();
  const double room_h = std::max(1, d.h - kTitleBar);
  // One factor serves both sides, and never enlarges. For 2000 x 1000 on a 1000 x 1032 display,
  // room_h is 1000 and k is 0.5, giving 1000 x 500 at y = 32 + 250 = 282.
  const double k = std::min({1.0, static_cast<double>(std::max(1, d.w)) / std::max(1, w), room_h / std::max(1, h)});
  const int fw = std::max(1, static_cast<int>(w * k)), fh = std::max(1, static_cast<int>(h * k));
  return {d.x + (d.w - fw) / 2, d.y + kTitleBar + (static_cast<int>(room_h) - fh) / 2, fw, fh};
}

WindowPlace window_place_load(const FileStore* files) {
  WindowPlace p;
  if (!files || !files->exists(kFile)) return p;
  std::string err;
  std::optional<std::string> text = files->read(kFile, &err, 4096);
  std::optional<json::Value> v = text ? json::parse(*text, &err, 4096) : std::nullopt;
  // Range is checked on the 64-bit value before narrowing, and out is written only on success.
  auto whole = [&](const char* k, int lo, int hi, int& out) {
    if (!v || !v->is_object() || !v->contains(k) || !(*v)[k].is_number_integer()) return false;
    const int64_t n = (*v)[k].get<int64_t>();
    if (n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
  };
  // Evaluation stops at the first bad key, so an invalid place may hold some loaded numbers; check
  // valid before using them.
  p.valid = whole("x", -kMaxOffset, kMaxOffset, p.x) && whole("y", -kMaxOffset, kMaxOffset, p.y) &&
            whole("w", kMinSide, kMaxSide, p.w) && whole("h", kMinSide, kMaxSide, p.h);
  if (p.valid && v->contains("fullscreen") && (*v)["fullscreen"].is_boolean()) p.fullscreen = (*v)["fullscreen"].get<bool>();
  if (!p.valid) log::warn("window place in " + files->path(kFile) + " is not usable; the window opens centred");
  return p;
}

void window_place_save(const FileStore& files, const WindowPlace& p) {
  json::Ordered o = json::Ordered::object();
  o["x"] = p.x;
  o["y"] = p.y;
  o["w"] = p.w;
  o["h"] = p.h;
  o["fullscreen"] = p.fullscreen;
  std::string err;
  if (!files.write(kFile, json::dump(o), &err)) log::warn("cannot remember the window's place: " + err);
}

}  // namespace lv
