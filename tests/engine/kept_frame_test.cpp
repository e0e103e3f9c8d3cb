// A start begins from the first frame the last one kept and repaints only what differs from it:
// whatever changed in between, and whatever happened to the kept file, the screen is the one a
// whole repaint draws.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// The fill #204080 is searched for and replaced below to make a changed picture; without it in
// this text, replace() would throw.
const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20"><rect width="40" height="20" fill="#204080"/><circle cx="20" cy="10" r="8" fill="#f0c020"/></svg>)";

// What may differ between two starts. The defaults are the scene whose frame is kept first; a test
// overrides one field to make one change.
struct Look {
  std::string label = "世界时间:0年0天10时";
  float pic_x = 0;
  bool banner = true;
};

// Keeps the host alive beside its pixels, so that a test can still read its counters or call
// write_kept() after the snapshot.
struct Start {
  std::unique_ptr<lv::Host> host;
  std::vector<uint32_t> px;
  long repainted = 0;  // pixels
};

// Plays one launch of the game: a new host on the same folder, the scene built from `look`, and
// one snapshot. Calls that share `cache` find what earlier ones kept there; a cache name not used
// before gives a frame drawn with nothing to begin from, the reference for the others. The assets
// must be written before the call.
Start start(const lvtest::TempDir& dir, const Look& look, const std::string& cache = "cache", bool later = false) {
  lv::HostOptions opt;
  opt.cache_dir = dir / cache;
  opt.keep_later = later;
  Start s{lvtest::make_host(dir, opt), {}};
  lv::Control& root = s.host->scene().root();
  lvtest::put(root, lv::Kind::Image, "ground", 0, 0, 1080, 1920)->picture = "sign";
  lvtest::put(root, lv::Kind::Image, "pic", look.pic_x, 400, 300, 150)->picture = "sign";
  lvtest::put(root, lv::Kind::Text, "label", 0, -300, 900, 100)->text = look.label;
  if (look.banner) {
    lv::Control* banner = lvtest::put(root, lv::Kind::Container, "banner", 0, 700, 1080, 120);
    banner->draw_background = true;
    banner->color = {0.2f, 0.6f, 0.3f, 1};
  }
  std::string err;
  // EXPECT rather than ASSERT, which returns without a value and so cannot stand in a function
  // that returns one.
  EXPECT_TRUE(s.host->snapshot(s.px, err)) << err;
  for (const auto& r : s.host->redrawn()) s.repainted += static_cast<long>(r.w) * r.h;
  return s;
}

// Looks only in the default "cache" folder, which must exist, and gives an empty path when no
// frame is kept there.
fs::path kept_frame(const lvtest::TempDir& dir) {
  for (auto& e : fs::recursive_directory_iterator(dir.path / "cache"))
    if (e.path().extension() == ".lvf") return e.path();
  return {};
}

TEST(KeptFrame, ASecondStartBeginsFromTheFirstOnesFrame) {
  lvtest::TempDir dir;
  dir.file("assets/pictures/sign.svg", kSvg);
  const Start first = start(dir, {});
  ASSERT_FALSE(kept_frame(dir).empty());
  const Start second = start(dir, {});
  EXPECT_EQ(second.repainted, 0);
  EXPECT_EQ(second.host->pictures_decoded() + second.host->pictures_rasterised(), 0) << "no picture is read";
  EXPECT_EQ(second.px, first.px);
}

// A browser's host writes what is kept while nothing moves: drawing only takes copies, each
// write_kept() writes one, and once all are written the next start begins from that frame.
TEST(KeptFrame, KeptLaterIsWrittenWhenTheHostAsksAndFoundAsIfKeptAtOnce) {
  lvtest::TempDir dir;
  dir.file("assets/pictures/sign.svg", kSvg);
  const Start first = start(dir, {}, "cache", true);
  auto files = [&] {
    size_t n = 0;
    if (fs::exists(dir.path / "cache"))
      for (auto& e : fs::recursive_directory_iterator(dir.path / "cache")) n += e.is_regular_file();
    return n;
  };
  EXPECT_EQ(files(), 0u) << "nothing is written while drawing";
  int written = 0;
  while (first.host->write_kept()) ++written;
  // The one SVG counts twice, as it is kept at each size drawn: 1080 x 1920 for the ground and 300
  // x 150 for the sign. The banner is a plain colour and adds no file.
  EXPECT_EQ(written, 4) << "two pictures, the text and the frame";
  EXPECT_EQ(files(), 4u);
  EXPECT_FALSE(first.host->write_kept());
  const Start second = start(dir, {});
  EXPECT_EQ(second.repainted, 0);
  EXPECT_EQ(second.host->pictures_decoded() + second.host->pictures_rasterised(), 0) << "no picture is read";
  EXPECT_EQ(second.px, first.px);
}

// What differs from the kept frame is repainted, and only that.
TEST(KeptFrame, WhatChangedSinceIsRepaintedAsAWholeRepaintWouldDrawIt) {
  // The limit below is a quarter of the canvas, 518400 pixels. The boxes touched stay well under
  // it: 900 x 100 for the label, 500 x 150 for the picture's old and new places together, 1080 x
  // 120 for the banner.
  const std::pair<const char*, Look> changes[] = {
      {"a text", {.label = "世界时间:0年0天11时"}},
      {"a picture moved", {.pic_x = 200}},
      {"a control gone", {.banner = false}},
  };
  for (const auto& [name, look] : changes) {
    // A folder for each change, so that no case begins from a frame an earlier case kept.
    lvtest::TempDir dir;
    dir.file("assets/pictures/sign.svg", kSvg);
    // Run only for the frame it leaves in the cache; its host is gone before the next start.
    start(dir, {});
    const Start again = start(dir, look);
    const Start whole = start(dir, look, "fresh-cache");
    EXPECT_EQ(again.px, whole.px) << name;
    EXPECT_GT(again.repainted, 0) << name;
    EXPECT_LT(again.repainted, 1080L * 1920 / 4) << name << ": only the change is repainted";
  }
  // A picture whose file changed is drawn anew even where nothing moved.
  lvtest::TempDir dir;
  dir.file("assets/pictures/sign.svg", kSvg);
  const Start first = start(dir, {});
  dir.file("assets/pictures/sign.svg", std::string(kSvg).replace(std::string(kSvg).find("#204080"), 7, "#802040"));
  const Start changed = start(dir, {});
  EXPECT_EQ(changed.px, start(dir, {}, "fresh-cache").px);
  // Shows that the new colour reaches the screen; otherwise the comparison above would also hold
  // for two frames that both missed it.
  EXPECT_NE(changed.px, first.px);
}

TEST(KeptFrame, ADamagedKeptFrameIsPassedOverAndTheFrameDrawnWhole) {
  std::vector<lvtest::Damage> damage = lvtest::common_damage();
  damage.insert(damage.end(), {
      {"a pixel changed", lvtest::overwrite(-4000, "\x5a")},
      {"the list changed", lvtest::overwrite(48, "\x11\x22")},
      {"a huge list claimed", lvtest::overwrite(16, "\xff\xff\xff\x7f")},
      {"another build's", lvtest::overwrite(24, "\x01\x02\x03\x04")},
  });
  for (const auto& [name, harm] : damage) {
    lvtest::TempDir dir;
    dir.file("assets/pictures/sign.svg", kSvg);
    const Start first = start(dir, {});
    // Found before the harm is done, and checked, so that a case cannot pass merely because no
    // frame had been kept.
    const fs::path f = kept_frame(dir);
    ASSERT_FALSE(f.empty()) << name;
    harm(f);
    const Start again = start(dir, {});
    EXPECT_EQ(again.px, first.px) << name;
    // Equal pixels alone could come from a partial repaint over the damaged frame; the full
    // 2073600 pixels show that none of it was used.
    EXPECT_EQ(again.repainted, 1080L * 1920) << name << ": drawn whole";
  }
}

}  // namespace
