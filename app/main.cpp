// The game's executable: reads the command line, loads the scene, starts the game and runs it
// in a window or headless.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/start_notice.h"
#include "shell/game_entry.h"

namespace {

const char* kUsage =
    "usage: lumivar [--headless] [--script FILE] [--data-dir DIR] [--seed N] [--scene FILE] [--assets DIR]\n"
    "               [--shiming] [--show-redraws]\n"
    "  --headless       run without a window (off-screen 1080x1920 canvas)\n"
    "  --script FILE    run the commands in FILE, one a line, then exit\n"
    "  --data-dir DIR   keep the save files in DIR instead of the user's data folder\n"
    "  --seed N         seed the random source with N (a whole number) for a repeatable run\n"
    "  --scene FILE     load this scene file instead of the game's own\n"
    "  --assets DIR     take scenes and pictures from DIR instead of the installed assets\n"
    "  --shiming        run age verification at start-up (settings.json can turn it on too)\n"
    "  --show-redraws   outline in every screenshot the regions redrawn since the one before\n";

int usage(const std::string& problem) {
  std::fprintf(stderr, "lumivar: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// A problem that stops the game before it starts: one line, status 2.
int fail(const std::string& problem) {
  std::fprintf(stderr, "lumivar: %s\n", problem.c_str());
  return 2;
}

bool parse_seed(const std::string& s, uint64_t& out) {
  if (s.empty() || s.size() > 20) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno != 0 || *end) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  lv::HostOptions opt;
  bool shiming = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return !into.empty();
    };
    std::string v;
    if (a == "--headless") {
      opt.headless = true;
    } else if (a == "--script") {
      if (!value(opt.script)) return usage("--script needs a file");
    } else if (a == "--data-dir") {
      if (!value(opt.data_dir)) return usage("--data-dir needs a folder");
    } else if (a == "--show-redraws") {
      opt.show_redraws = true;
    } else if (a == "--assets") {
      if (!value(opt.assets_dir)) return usage("--assets needs a folder");
    } else if (a == "--scene") {
      if (!value(opt.scene)) return usage("--scene needs a file");
    } else if (a == "--seed") {
      if (!value(v) || !parse_seed(v, opt.seed)) return usage("--seed needs a whole number");
      opt.seeded = true;
    } else if (a == "--shiming") {
      shiming = true;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      return usage("unknown argument " + a);
    }
  }

  // What would make every line or every save fail is refused before anything runs.
  if (!opt.script.empty()) {
    struct stat st;
    if (::stat(opt.script.c_str(), &st) != 0) return fail("cannot read the script " + opt.script + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("the script " + opt.script + " is not a file");
    if (::access(opt.script.c_str(), R_OK) != 0) return fail("cannot read the script " + opt.script + ": " + std::strerror(errno));
  }
  if (opt.data_dir.empty()) opt.data_dir = lv::default_data_dir();
  // One game per folder, checked before anything of the folder is touched; the lock lives as
  // long as the process.
  static lv::DataLock folder_lock;
  std::string lock_err;
  const lv::DataLock::Result locked = folder_lock.take(opt.data_dir, lock_err);
  if (locked == lv::DataLock::Result::Held) {
    lv::show_start_problem(lock_err, opt.headless);
    return 2;
  }
  // A folder that cannot hold saves (a full disk, a file, no rights) is named to the player.
  if (std::string err; !lv::usable_data_dir(opt.data_dir, err)) {
    lv::show_start_problem(err, opt.headless);
    return 2;
  }
  if (locked != lv::DataLock::Result::Taken) {
    lv::show_start_problem(lock_err, opt.headless);
    return 2;
  }

  try {
    lv::Host host(opt);
    game::register_behaviours(host.behaviours());
    std::string err;
    if (!host.load_scene(err)) {
      lv::log::error("cannot load the scene: " + err);
      return 1;
    }
    game::Services svc = game::stand_in_services(host);
    if (shiming) svc.settings.shiming = true;
    auto game = game::start(host, std::move(svc));
    const int rc = host.run();
    host.finish();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return rc;  // the sanitizers check the teardown too
#else
    // Everything owed to the disk is written; taking apart thousands of controls and textures
    // would only hand back memory the system takes back at once.
    std::fflush(nullptr);
    std::_Exit(rc);
#endif
  } catch (const std::exception& e) {
    lv::log::error(std::string("stopped by an unexpected error: ") + e.what());
    return 1;
  }
}
