#include "engine/window_place.h"

#include "engine/json_io.h"
#include "engine/log.h"

namespace lv {

namespace {
constexpr const char* kFile = "window.json";
constexpr int kMinSide = 200, kMaxSide = 16384, kMaxOffset = 1 << 20;
}  // namespace

WindowPlace window_place_load(const FileStore* files) {
  WindowPlace p;
  if (!files || !files->exists(kFile)) return p;
  std::string err;
  std::optional<std::string> text = files->read(kFile, &err, 4096);
  std::optional<json::Value> v = text ? json::parse(*text, &err, 4096) : std::nullopt;
  auto whole = [&](const char* k, int lo, int hi, int& out) {
    if (!v || !v->is_object() || !v->contains(k) || !(*v)[k].is_number_integer()) return false;
    const int64_t n = (*v)[k].get<int64_t>();
    if (n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
  };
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
