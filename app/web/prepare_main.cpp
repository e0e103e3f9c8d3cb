// Run by the build under node, not in a page: starts a new game as a first visit does, with the
// same game code, drawing code and libraries as the browser build and the fonts as the page
// places them, and packs what its first screen rasterised (pictures and texts, as the host keeps
// them in its cache folder) into one file for the site. A first visit unpacks that file into its
// cache folder (app/web/pre.js), so its first frame decodes those pictures instead of
// rasterising them. Every kept picture is keyed on its own bytes, its size and the drawing
// libraries, every text on the fonts, so nothing that would draw differently is ever taken.
// The frame itself is not packed: it is kept by the renderer that drew it, and here that is
// not a browser's.
//
//   node lumivar-prepare.js FONT_SUBSET OUT_FILE     (absolute paths)
//
// OUT_FILE holds "LVKEPT01", then for each file: its path under the cache folder (u32 length,
// then the bytes) and its bytes (u32 length, then the bytes), lengths little-endian.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/web/font_times.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/render_picture_store.h"
#include "shell/game_entry.h"

namespace {

// Ticks run before what was kept is packed: the first screen and then some, as the browser
// test's picture of it is taken.
constexpr int kTicks = 25;
constexpr int kShipLevel = 19;  // zstd's tightest level short of its "ultra" ones

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), {});
  return static_cast<bool>(in) || in.eof();
}

void put_u32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Whether a kept file is worth a first visit's download: pictures and texts, not the frame.
bool packed_for_the_site(const std::filesystem::path& p) { return p.extension() == ".px"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] != '/' || argv[2][0] != '/') {
    std::fprintf(stderr, "usage: lumivar-prepare.js FONT_SUBSET OUT_FILE (absolute paths)\n");
    return 2;
  }
  // The machine's files are under /host; the game sees the page's layout.
  EM_ASM(FS.mkdir('/host'); FS.mount(NODEFS, {root : '/'}, '/host'););
  const auto host_path = [](const std::string& p) { return "/host" + p; };
  std::string font;
  if (!read_file(host_path(argv[1]), font) || font.empty()) {
    std::fprintf(stderr, "prepare: cannot read the font %s\n", argv[1]);
    return 1;
  }
  {
    std::ofstream("/fonts/wqy-microhei.ttc", std::ios::binary) << font;
  }
  lv::web::time_fonts();

  lv::HostOptions opt;
  opt.headless = true;
  opt.draw_frames = true;
  opt.data_dir = "/prepare/data";
  opt.cache_dir = lv::web::kCacheDir;
  std::error_code ec;
  std::filesystem::create_directories(opt.data_dir, ec);
  try {
    lv::Host host(opt);
    game::register_behaviours(host.behaviours());
    std::string err;
    if (!host.load_scene(err)) {
      std::fprintf(stderr, "prepare: cannot load the scene: %s\n", err.c_str());
      return 1;
    }
    auto game = game::start(host, game::stand_in_services(host, false));
    host.advance(kTicks);
    if (host.pictures_rasterised() == 0) {
      std::fprintf(stderr, "prepare: the first screen rasterised no picture\n");
      return 1;
    }
    host.finish();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prepare: %s\n", e.what());
    return 1;
  }

  std::vector<std::filesystem::path> kept;
  for (const auto& e : std::filesystem::recursive_directory_iterator(lv::web::kCacheDir, ec))
    if (e.is_regular_file() && packed_for_the_site(e.path())) kept.push_back(e.path());
  // The game packs as fast as it can while it plays; what the site ships is packed once, tightly.
  for (const auto& p : kept) lv::PictureStore::repack(p.string(), kShipLevel);
  std::sort(kept.begin(), kept.end());
  std::string out = "LVKEPT01";
  for (const auto& p : kept) {
    std::string bytes;
    if (!read_file(p.string(), bytes)) continue;
    const std::string name = p.lexically_relative(lv::web::kCacheDir).string();
    put_u32(out, static_cast<uint32_t>(name.size()));
    out += name;
    put_u32(out, static_cast<uint32_t>(bytes.size()));
    out += bytes;
  }
  std::ofstream to(host_path(argv[2]), std::ios::binary);
  to << out;
  if (!to.flush()) {
    std::fprintf(stderr, "prepare: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("prepare: %zu pictures and texts, %zu bytes\n", kept.size(), out.size());
  return 0;
}
