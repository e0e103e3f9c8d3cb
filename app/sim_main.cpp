// lumivar-sim: plays the game headless as a sensible player would and prints, for each map it
// clears, the play time and taps it took. The save it reaches stays in its data folder.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fstream>

#include "app/autoplay.h"
#include "app/balance_plot.h"
#include "engine/files.h"
#include "engine/host.h"
#include "engine/log.h"
#include "services/desktop/desktop_ad.h"
#include "services/settings.h"
#include "shell/game_entry.h"
#include "shell/zhuye.h"

namespace {

const char* kUsage =
    "usage: lumivar-sim [--seed N] [--data-dir DIR] [--minutes M] [--last-map K] [--svg FILE] [--markdown]\n"
    "                   [--no-HABIT ...]\n"
    "  --seed N        seed of the game's random source (default 1)\n"
    "  --data-dir DIR  where the save is kept (default: a folder lumivar-sim in the current one)\n"
    "  --minutes M     stop after M minutes of play (default 600)\n"
    "  --last-map K    stop once map K is cleared (default 30, the last)\n"
    "  --svg FILE      also draw the progression as an SVG chart\n"
    "  --markdown      print the table as the balance page shows it\n"
    "  --no-video      never watch the video that grants the sweep right\n"
    "  --no-revisit    never go back to cleared maps (nor sweep them)\n"
    "  --no-shop       never buy from the shop\n"
    "  --no-stars      never star up\n"
    "  --no-altar      never use the altar nor buy heroines\n"
    "  --no-awaken     never awaken nor fill sockets\n"
    "  --no-merge      never merge emblems\n"
    "  --no-inscriptions  never raise inscriptions\n"
    "  --no-farm-balance  build gold and experience plots in turn, not by which runs shorter\n";

// Accepts s only if all of it is a number within lo and hi, both included: "12x" fails on the
// leftover x, and an empty string on its first character. out is written even on failure, so read
// it only after true.
bool whole(const char* s, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return *s && !*end && out >= lo && out <= hi;
}

}  // namespace

int main(int argc, char** argv) {
  // These defaults are set before the arguments are read, so --seed and --data-dir simply replace
  // them.
  lv::HostOptions opt;
  opt.headless = true;
  opt.unpaced = true;
  // The seed is always fixed, so a run without --seed uses seed 1 rather than a varying one.
  opt.seeded = true;
  opt.seed = 1;
  opt.data_dir = "lumivar-sim";
  autoplay::Limits limits;
  autoplay::Habits habits;
  // Each switch is paired with a pointer to the Habits member it clears, so one lookup below
  // serves them all. A new habit switch needs a row here and a line in kUsage.
  const std::pair<const char*, bool autoplay::Habits::*> kHabitFlags[] = {
      {"--no-video", &autoplay::Habits::video},         {"--no-revisit", &autoplay::Habits::revisit},
      {"--no-shop", &autoplay::Habits::shop},           {"--no-stars", &autoplay::Habits::stars},
      {"--no-altar", &autoplay::Habits::altar},         {"--no-awaken", &autoplay::Habits::awaken},
      {"--no-merge", &autoplay::Habits::merge},         {"--no-inscriptions", &autoplay::Habits::inscriptions},
      {"--no-farm-balance", &autoplay::Habits::farm_balance},
  };
  std::string svg;
  bool markdown = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Null when the flag is the last argument; every branch that needs a value tests v before
    // using it.
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    long long n = 0;
    const auto flag = std::find_if(std::begin(kHabitFlags), std::end(kHabitFlags), [&](const auto& f) { return a == f.first; });
    if (flag != std::end(kHabitFlags)) {
      habits.*(flag->second) = false;
      // A habit switch takes no value, so this skips the extra step at the end of the loop;
      // otherwise the next argument would be swallowed.
      continue;
    }
    // The value is checked within the condition, so a missing or bad one falls through the chain
    // to the final else. For example, "--minutes 0" is below the minimum of 1 and ends as "bad
    // argument --minutes" with status 2.
    if (a == "--seed" && v && whole(v, 0, INT64_MAX, n)) {
      opt.seed = static_cast<uint64_t>(n);
    } else if (a == "--data-dir" && v && *v) {
      opt.data_dir = v;
    } else if (a == "--minutes" && v && whole(v, 1, 1000000, n)) {
      limits.game_minutes = static_cast<double>(n);
    } else if (a == "--last-map" && v && whole(v, 0, 30, n)) {
      // The limit is a map index counted from zero, so 0 stops the run after the first map.
      limits.last_map = static_cast<int32_t>(n);
    } else if (a == "--svg" && v && *v) {
      svg = v;
    } else if (a == "--markdown") {
      markdown = true;
      continue;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "lumivar-sim: bad argument %s\n%s", a.c_str(), kUsage);
      return 2;
    }
    // Steps over the value just used: with "--seed 7", i moves onto the 7 here and the loop's own
    // increment moves past it.
    ++i;
  }
  // Refused before the host exists, with the same status 2 as a bad argument; failures after this
  // point return 1.
  if (std::string err; !lv::usable_data_dir(opt.data_dir, err)) {
    std::fprintf(stderr, "lumivar-sim: %s\n", err.c_str());
    return 2;
  }
  lv::log::set_quiet(true);
  lv::Host host(opt);
  // Start-up keeps the order of the game's own executable: behaviours, scene, services, then the
  // game.
  game::register_behaviours(host.behaviours());
  std::string err;
  if (!host.load_scene(err)) {
    std::fprintf(stderr, "lumivar-sim: cannot load the scene: %s\n", err.c_str());
    return 1;
  }
  // The desktop stand-in plays the one video the player watches.
  const nlohmann::json settings = services::settings_document(host.files());
  // The services are put together by hand here, with the ad service and the settings both read
  // from the same document and no age service supplied.
  game::Services svc{.ad = services::desktop::rewarded_video(host, services::desktop::read_ad_settings(settings)),
                     .age = nullptr,
                     .settings = services::read_settings(settings)};
  // svc is moved into the game and must not be used afterwards.
  auto game = game::start(host, std::move(svc));
  // The player keeps references to the host and the game, so both must outlive it; being declared
  // last, it is destroyed first.
  autoplay::Player player(host, *game, habits);
  // The result is not looked at: a run that ends at the time limit still prints the maps it
  // cleared and can exit with 0.
  player.play(limits);
  host.lifecycle(lv::Lifecycle::Terminating);  // every record written before the table is read

  if (markdown) {
    // The table as the balance page shows it, to be pasted there as it stands.
    std::printf("| map | name | minutes | taps | highest level | heroines |\n|---|---|---|---|---|---|\n");
    // The map column shows the index from zero, one less than the height the chart gives the same
    // map.
    for (const autoplay::MapCleared& c : player.cleared())
      std::printf("| %d | %s | %.1f | %lld | %d | %d |\n", c.map, c.name.c_str(), c.game_minutes,
                  static_cast<long long>(c.taps), c.team_level, c.heroes);
    std::printf("\nPlayed %.1f minutes, %lld taps, %zu maps cleared.\n", player.game_minutes(),
                static_cast<long long>(player.taps()), player.cleared().size());
  } else {
    // Plain output is tab-separated under one header row, and the closing totals start with # to
    // set them apart from the data rows.
    std::printf("map\tname\tgame_minutes\ttaps\tmax_level\theroes\n");
    for (const autoplay::MapCleared& c : player.cleared())
      std::printf("%d\t%s\t%.1f\t%lld\t%d\t%d\n", c.map, c.name.c_str(), c.game_minutes,
                  static_cast<long long>(c.taps), c.team_level, c.heroes);
    std::printf("# played %.1f game minutes, %lld taps, %zu maps cleared\n", player.game_minutes(),
                static_cast<long long>(player.taps()), player.cleared().size());
  }
  // The chart comes after the table, so a file that cannot be written costs only the chart and
  // turns the exit status to 1.
  if (!svg.empty()) {
    std::ofstream out(svg, std::ios::binary);
    out << autoplay::progression_svg(player.cleared(), player.game_minutes());
    // A failed open leaves the stream in a failed state and the write above does nothing, so this
    // one test covers the open as well.
    if (!out) {
      std::fprintf(stderr, "lumivar-sim: cannot write %s\n", svg.c_str());
      return 1;
    }
  }
  return 0;
}
