// Rasterised pictures kept in the cache folder: a second start decodes them, and a kept file
// that is damaged in any way is passed over and made again, with the same picture on screen.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "engine/render_picture_store.h"
#include "engine_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Start {
  std::unique_ptr<lv::Host> host;
  std::vector<uint32_t> px;
};

const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20"><rect width="40" height="20" fill="#204080"/><circle cx="20" cy="10" r="8" fill="#f0c020"/></svg>)";

// A start that draws from its pictures: the first frame the last start kept is let go first.
Start start(const lvtest::TempDir& dir) {
  if (fs::exists(dir.path / "cache"))
    for (auto& e : fs::recursive_directory_iterator(dir.path / "cache"))
      if (e.path().extension() == ".lvf") fs::remove(e.path());
  Start s{lvtest::make_host(dir), {}};
  auto* c = lvtest::put(s.host->scene().root(), lv::Kind::Image, "pic", 0, 0, 300, 150);
  c->picture = "sign";
  lvtest::put(s.host->scene().root(), lv::Kind::Text, "label", 0, -300, 600, 100)->text = "世界时间:0年0天10时";
  std::string err;
  EXPECT_TRUE(s.host->snapshot(s.px, err)) << err;
  return s;
}

// The kept picture: the kept file whose header tells the picture's 300 x 150 (the text's is
// another size).
fs::path kept_file(const lvtest::TempDir& dir) {
  for (auto& e : fs::recursive_directory_iterator(dir.path / "cache")) {
    if (e.path().extension() != ".px") continue;
    std::ifstream in(e.path(), std::ios::binary);
    uint32_t size[4] = {};
    in.read(reinterpret_cast<char*>(size), sizeof size);
    if (in && size[2] == 300 && size[3] == 150) return e.path();
  }
  return {};
}

TEST(PictureStore, ASecondStartDecodesWhatTheFirstRasterised) {
  lvtest::TempDir dir;
  dir.file("assets/pictures/sign.svg", kSvg);
  const Start first = start(dir);
  EXPECT_EQ(first.host->pictures_rasterised(), 1);
  EXPECT_EQ(first.host->text_renders(), 1);
  ASSERT_FALSE(kept_file(dir).empty());
  const Start second = start(dir);
  EXPECT_EQ(second.host->pictures_rasterised(), 0);
  EXPECT_EQ(second.host->pictures_decoded(), 1);
  EXPECT_EQ(second.host->text_renders(), 0) << "the text is decoded too";
  EXPECT_EQ(second.px, first.px);

  // A text that changes as the game runs (a clock, a log) is not kept past the first frame.
  auto count_kept = [&] {
    size_t n = 0;
    for (auto& e : fs::recursive_directory_iterator(dir.path / "cache")) n += e.path().extension() == ".px";
    return n;
  };
  const size_t kept = count_kept();
  second.host->scene().root().find("label")->text = "世界时间:0年0天11时";
  std::vector<uint32_t> px;
  std::string err;
  ASSERT_TRUE(second.host->snapshot(px, err)) << err;
  EXPECT_EQ(count_kept(), kept);

  dir.file("assets/pictures/sign.svg", std::string(kSvg).replace(std::string(kSvg).find("#204080"), 7, "#802040"));
  const Start changed = start(dir);
  EXPECT_EQ(changed.host->pictures_rasterised(), 1) << "a changed picture is not its old self";
  EXPECT_NE(changed.px, first.px);
}

// What of a picture is opaque: the bands hold only fully opaque pixels, and take most of a
// rounded box or panel (all but its corners and edge).
TEST(PictureOpacity, BandsHoldOnlyOpaquePixelsAndMostOfARoundedBox) {
  constexpr int kW = 120, kH = 90;
  auto inside_rounded = [](int x, int y, int r) {  // a box with corners of radius r, 2 pixels of soft edge
    const int cx = std::clamp(x, r, kW - 1 - r), cy = std::clamp(y, r, kH - 1 - r);
    const double d = std::hypot(x - cx, y - cy);
    return d <= r - 2 ? 255 : d <= r ? 128 : 0;
  };
  struct Case {
    const char* name;
    std::function<int(int x, int y)> alpha;
    bool all;
    double least;  // of the picture the two bands cover together, at least
  };
  const std::vector<Case> cases = {
      {"every pixel opaque", [](int, int) { return 255; }, true, 1.0},
      {"rounded box", [&](int x, int y) { return inside_rounded(x, y, 14); }, false, 0.85},
      {"rounded box with a soft corner far in", [&](int x, int y) { return inside_rounded(x, y, 30); }, false, 0.6},
      {"a see-through pixel off the middle", [](int x, int y) { return x == 20 && y == 70 ? 0 : 255; }, false, 0.7},
      {"a hole in the middle", [](int x, int y) { return x == kW / 2 && y == kH / 2 ? 100 : 255; }, false, 0.0},
      {"translucent throughout", [](int, int) { return 254; }, false, 0.0},
      {"one opaque column", [](int x, int) { return x == kW / 2 ? 255 : 0; }, false, 0.0},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px[y * kW + x] = static_cast<uint32_t>(c.alpha(x, y)) << 24 | 0x336699;
    const lv::Opacity o = lv::opacity_of(reinterpret_cast<const uint8_t*>(px.data()), kW, kH, kW * 4);
    EXPECT_EQ(o.all, c.all) << c.name;
    long covered = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        auto in = [&](const lv::Opacity::Band& b) { return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h; };
        if (!o.all && !in(o.wide) && !in(o.tall)) continue;
        ++covered;
        ASSERT_EQ(px[y * kW + x] >> 24, 255u) << c.name << " at " << x << "," << y;
      }
    EXPECT_GE(static_cast<double>(covered) / (kW * kH), c.least) << c.name;
  }
}

TEST(PictureStore, DamagedKeptFilesArePassedOverAndMadeAgain) {
  std::vector<lvtest::Damage> damage = lvtest::common_damage();
  damage.insert(damage.end(), {
      {"pixels changed", lvtest::overwrite(500, "\x5a")},
      {"another format", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "\x89PNG\r\n\x1a\n......"; }},
      {"huge size claimed", lvtest::overwrite(8, "\xff\xff\xff\x7f\xff\xff\xff\x7f")},
      {"an opaque band past the picture", lvtest::overwrite(40, "\xff\x7f")},
  });
  for (const auto& [name, harm] : damage) {
    lvtest::TempDir dir;
    dir.file("assets/pictures/sign.svg", kSvg);
    const Start first = start(dir);
    const fs::path f = kept_file(dir);
    ASSERT_FALSE(f.empty()) << name;
    harm(f);
    const Start again = start(dir);
    EXPECT_EQ(again.px, first.px) << name;
    EXPECT_EQ(again.host->pictures_decoded(), 0) << name;
    if (!fs::is_directory(f)) {
      const Start healed = start(dir);
      EXPECT_EQ(healed.host->pictures_decoded(), 1) << name << ": kept afresh";
    }
  }
}

}  // namespace

namespace {

// A new build (an update) keeps its pictures in a folder of its own and clears what older builds
// kept, and nothing else in the cache folder.
TEST(PictureStore, ANewBuildClearsWhatOtherBuildsKept) {
  lvtest::TempDir dir;
  dir.file("assets/pictures/sign.svg", kSvg);
  const fs::path root = dir.path / "cache" / "pictures";
  dir.file("cache/pictures/0123456789abcdef/1111222233334444.px", "an older build's picture");
  dir.file("cache/pictures/5555666677778888.px", "the layout before folders");
  dir.file("cache/pictures/frame-1080x1920.lvf", "an older first frame");
  dir.file("cache/pictures/notes.txt", "not the game's");
  dir.file("cache/pictures/Saved/1111222233334444.px", "not a build's folder");
  const Start first = start(dir);
  EXPECT_FALSE(fs::exists(root / "0123456789abcdef"));
  EXPECT_FALSE(fs::exists(root / "5555666677778888.px"));
  EXPECT_FALSE(fs::exists(root / "frame-1080x1920.lvf"));
  EXPECT_TRUE(fs::exists(root / "notes.txt"));
  EXPECT_TRUE(fs::exists(root / "Saved" / "1111222233334444.px"));
  ASSERT_FALSE(kept_file(dir).empty());

  dir.file("cache/pictures/0123456789abcdef/1111222233334444.px", "left while this build runs on");
  const Start second = start(dir);
  EXPECT_EQ(second.host->pictures_decoded(), 1) << "this build's own files stay";
  EXPECT_TRUE(fs::exists(root / "0123456789abcdef")) << "only a build's first keeping clears";
}

// The cache deletes only names it made, exactly, and never through a link: a linked root, or a
// linked entry in it, loses nothing of the player's.
TEST(PictureStore, ALinkedCacheTouchesNothingOfThePlayers) {
  const char* theirs[] = {"holiday.tmp", "photo.px", "film.lvf.old", "0123456789abcdef/letter.txt",
                          "0123456789abcdef/1111222233334444.px.bak", "frame-12x.px", "aaaa.px.tmp12x"};
  auto fill = [&](lvtest::TempDir& dir, const std::string& at) {
    for (const char* f : theirs) dir.file(at + "/" + f, "the player's");
  };
  auto all_there = [&](const fs::path& at) {
    for (const char* f : theirs) EXPECT_TRUE(fs::exists(at / f)) << f;
  };
  {
    lvtest::TempDir dir;
    dir.file("assets/pictures/sign.svg", kSvg);
    fill(dir, "mine");
    fs::create_directories(dir.path / "cache");
    fs::create_directory_symlink(dir.path / "mine", dir.path / "cache" / "pictures");
    const Start s = start(dir);
    all_there(dir.path / "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "mine"), fs::directory_iterator{}), 6) << "nothing added";
  }
  {
    lvtest::TempDir dir;
    dir.file("assets/pictures/sign.svg", kSvg);
    fill(dir, "mine");
    fill(dir, "cache/pictures");  // odd names beside the store's own, in a real root
    fs::create_directory_symlink(dir.path / "mine", dir.path / "cache" / "pictures" / "fedcba9876543210");
    const Start s = start(dir);
    all_there(dir.path / "mine");
    all_there(dir.path / "cache" / "pictures");
    ASSERT_FALSE(kept_file(dir).empty()) << "a real root is still used";
  }
}

}  // namespace

namespace {

// What is kept comes back pixel for pixel, from a surface whose rows follow each other and from
// one whose rows are padded (a part of a larger picture).
TEST(PictureStore, KeptPixelsComeBackAsTheyWereWhateverTheRowsPitch) {
  lvtest::TempDir dir;
  const lv::PictureStore store((dir.path / "cache").string());
  constexpr int kW = 37, kH = 23;
  std::vector<uint32_t> big(static_cast<size_t>(kW + 5) * kH);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint32_t>(i * 2654435761u);
  struct Case {
    const char* name;
    int pitch_px;
  };
  for (const Case c : {Case{"rows that follow each other", kW}, Case{"padded rows", kW + 5}}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(big.data(), kW, kH, 32, c.pitch_px * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    const uint64_t key = 1000 + static_cast<uint64_t>(c.pitch_px);
    store.keep(key, s, lv::Opacity{});
    SDL_FreeSurface(s);
    std::vector<uint32_t> back(static_cast<size_t>(kW) * kH);
    lv::Opacity opacity;
    opacity.all = true;
    const bool found = store.find(
        key, [&](int w, int h, int& pitch) -> uint8_t* {
          pitch = w * 4;
          return w == kW && h == kH ? reinterpret_cast<uint8_t*>(back.data()) : nullptr;
        },
        [](bool) {}, opacity);
    ASSERT_TRUE(found) << c.name;
    EXPECT_FALSE(opacity.all) << c.name;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(back[static_cast<size_t>(y) * kW + x], big[static_cast<size_t>(y) * c.pitch_px + x]) << c.name << " " << x << "," << y;
  }
}

// A large picture is read in steps over several frames: the steps give its pixels whole, packed
// or raw, and a damaged file fails its reading and is removed, so it is rasterised afresh.
TEST(PictureStore, APictureReadInStepsComesBackWholeAndADamagedOneIsRemoved) {
  constexpr int kW = 300, kH = 200;
  struct Case {
    const char* name;
    std::function<uint32_t(int x, int y)> px;
  };
  const Case cases[] = {
      {"flat art, kept packed", [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y / 10) << 16 | static_cast<uint32_t>(x / 30) << 8; }},
      {"noise, kept raw", [](int x, int y) { return static_cast<uint32_t>(y * kW + x) * 2654435761u; }},
  };
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(frame);
  for (const Case& c : cases)
    for (const bool damaged : {false, true}) {
      lvtest::TempDir dir;
      const lv::PictureStore store((dir.path / "cache").string());
      std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px[static_cast<size_t>(y) * kW + x] = c.px(x, y);
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
      store.keep(7, s, lv::Opacity{});
      SDL_FreeSurface(s);
      fs::path f;
      for (auto& e : fs::recursive_directory_iterator(dir.path / "cache"))
        if (e.path().extension() == ".px") f = e.path();
      ASSERT_FALSE(f.empty()) << c.name;
      if (damaged) lvtest::overwrite(static_cast<long>(fs::file_size(f) / 2), "\x5a\xa5")(f);
      auto reading = store.read_in_steps(r, 7);
      ASSERT_NE(reading, nullptr) << c.name;
      int steps = 1;
      bool done = false;
      while (!(done = reading->step(10000)) && !reading->failed()) ++steps;
      if (damaged) {
        EXPECT_TRUE(reading->failed()) << c.name;
        EXPECT_FALSE(fs::exists(f)) << c.name << ": removed, to be made again";
        continue;
      }
      ASSERT_TRUE(done) << c.name;
      EXPECT_GE(steps, kH * kW * 4 / 10000) << c.name << ": a step reads about what it is given";
      SDL_Texture* t = reading->take();
      ASSERT_NE(t, nullptr);
      void* back = nullptr;
      int pitch = 0;
      ASSERT_EQ(SDL_LockTexture(t, nullptr, &back, &pitch), 0);
      for (int y = 0; y < kH; ++y)
        ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(back) + static_cast<size_t>(y) * pitch, px.data() + static_cast<size_t>(y) * kW, kW * 4), 0)
            << c.name << ", row " << y;
      SDL_UnlockTexture(t);
      SDL_DestroyTexture(t);
    }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(frame);
}

// A hidden screen made ready ahead: the frames after the first read its kept picture a slice at a
// time, and opening it then reads nothing, with the pixels of a start that read it on opening.
TEST(PictureStore, AScreenPreparedAheadOpensWithItsPictureReady) {
  lvtest::TempDir dir;
  dir.file("assets/pictures/sign.svg", kSvg);
  auto open_panel = [&](bool ahead, int frames_before) {
    auto host = lvtest::make_host(dir);
    auto* panel = lvtest::put(host->scene().root(), lv::Kind::Image, "panel", 0, 0, 1000, 1500);
    panel->picture = "sign";
    panel->group.alpha = 0;
    if (ahead) host->prepare({panel});
    std::vector<uint32_t> px;
    std::string err;
    for (int i = 0; i < frames_before; ++i) EXPECT_TRUE(host->snapshot(px, err)) << err;
    const int loaded = host->pictures_loaded();
    panel->group.alpha = 1;
    EXPECT_TRUE(host->snapshot(px, err)) << err;
    return std::make_tuple(std::move(px), loaded, host->pictures_loaded());
  };
  open_panel(false, 1);  // rasterised and kept
  const auto [plain, plain_before, plain_after] = open_panel(false, 40);
  EXPECT_EQ(plain_after, plain_before + 1) << "read on opening";
  const auto [early, early_before, early_after] = open_panel(true, 3);
  EXPECT_EQ(early_before, 0) << "a slice reads a part of it";
  EXPECT_EQ(early_after, 1) << "the rest is read on opening";
  const auto [ready, ready_before, ready_after] = open_panel(true, 40);
  EXPECT_EQ(ready_before, 1) << "read ahead over the frames after the first";
  EXPECT_EQ(ready_after, ready_before) << "nothing read on opening";
  EXPECT_EQ(early, plain);
  EXPECT_EQ(ready, plain);
}

// A screen asked for again in a new list (the lineup's result asked for again by the battle) stays
// held, so it is not let go as idle before it opens.
TEST(PictureStore, AScreenAskedForAgainStaysReadThroughIdleFrames) {
  lvtest::TempDir dir;
  dir.file("assets/pictures/sign.svg", kSvg);
  {
    auto host = lvtest::make_host(dir);
    auto* panel = lvtest::put(host->scene().root(), lv::Kind::Image, "panel", 0, 0, 1000, 1500);
    panel->picture = "sign";
    std::vector<uint32_t> px;
    std::string err;
    EXPECT_TRUE(host->snapshot(px, err)) << err;  // rasterised and kept
  }
  auto host = lvtest::make_host(dir);
  auto* panel = lvtest::put(host->scene().root(), lv::Kind::Image, "panel", 0, 0, 1000, 1500);
  panel->picture = "sign";
  panel->group.alpha = 0;
  host->prepare({panel});
  std::vector<uint32_t> px;
  std::string err;
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(host->snapshot(px, err)) << err;
  ASSERT_EQ(host->pictures_loaded(), 1) << "read ahead";
  host->prepare({panel});
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(host->snapshot(px, err)) << err;  // longer than a large picture may idle
  panel->group.alpha = 1;
  EXPECT_TRUE(host->snapshot(px, err)) << err;
  EXPECT_EQ(host->pictures_loaded(), 1) << "nothing read again on opening";
}

}  // namespace
