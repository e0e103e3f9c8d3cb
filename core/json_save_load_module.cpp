#include "core/json_save_load_module.h"

#include <cstdint>
#include <ctime>
#include <map>

#include "engine/format.h"
#include "engine/log.h"

namespace {

lv::FileStore* g_store = nullptr;
std::function<void(const std::string&)> g_save_failed;
// Damaged files that could not be moved aside: saving over them would lose them for good.
std::set<std::string> g_kept;
// Failed saves in a row, per file; the player hears of the first, the log of the 1st, 2nd, 4th...
std::map<std::string, uint64_t> g_failing;
// The open action: how deep, and what it has saved or deleted so far (newest bytes per file).
int g_depth = 0;
lv::FileBatch g_staged;

bool power_of_two(uint64_t n) { return n && !(n & (n - 1)); }

// A repair line with its numbers blanked: lines of one kind differ only in them.
std::string kind_of(const std::string& line) {
  std::string k;
  for (const char c : line) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit) k += c;
    else if (k.empty() || k.back() != '#') k += '#';
  }
  return k;
}

lv::FileStore* need_store(const char* what) {
  if (!g_store) lv::log::error(std::string(what) + ": no data directory has been set");
  return g_store;
}

std::string stamp() { return lv::local_time(std::time(nullptr), "%Y%m%d-%H%M%S"); }

}  // namespace

void JsonSaveLoadModule::use(lv::FileStore* store) {
  g_store = store;
  g_kept.clear();
  g_failing.clear();
  g_staged.clear();
}

JsonSaveLoadModule::Dongzuo::Dongzuo() { ++g_depth; }

JsonSaveLoadModule::Dongzuo::~Dongzuo() {
  if (--g_depth == 0) commit_action();
}

bool JsonSaveLoadModule::in_action() { return g_depth > 0; }

void JsonSaveLoadModule::stage(const std::string& name, std::optional<std::string> bytes) {
  for (lv::FileChange& c : g_staged)
    if (c.name == name) {
      c.bytes = std::move(bytes);
      return;
    }
  g_staged.push_back({name, std::move(bytes)});
}

bool JsonSaveLoadModule::commit_action() {
  lv::FileBatch b;
  b.swap(g_staged);
  if (b.empty()) {
    // An action that saved nothing (most of the controller's ticks) still tells what became of
    // earlier saves, so a failure is shown on the tick after the writer meets it.
    if (g_store) tell_written(*g_store);
    return true;
  }
  lv::FileStore* fs = need_store("SaveData");
  if (!fs) {
    for (const auto& c : b) note_written(c.name, false, "no data directory");
    return false;
  }
  std::string err;
  const bool ok = fs->commit(std::move(b), &err);
  // The store's writer thread may write it later; what became of earlier saves is told now.
  tell_written(*fs);
  return ok;
}

void JsonSaveLoadModule::save_lazy(const std::string& name, std::string text, int every) {
  lv::FileStore* fs = need_store("SaveLater");
  if (!fs || g_kept.count(name)) return;
  fs->write_lazy(name, std::move(text), every);
  tell_written(*fs);
}

void JsonSaveLoadModule::delete_file(const std::string& name) {
  g_kept.erase(name);
  if (g_depth > 0) {
    stage(name, std::nullopt);
    return;
  }
  stage(name, std::nullopt);
  commit_action();
}

lv::FileStore* JsonSaveLoadModule::store() { return g_store; }

void JsonSaveLoadModule::on_save_failed(std::function<void(const std::string&)> notice) {
  g_save_failed = std::move(notice);
}

bool JsonSaveLoadModule::save_text(const std::string& name, const std::string& text) {
  lv::FileStore* fs = need_store("SaveData");
  std::string err;
  if (fs && g_kept.count(name)) {
    err = "the damaged " + fs->path(name) + " could not be moved aside and is kept as it is";
  } else if (fs) {
    stage(name, text);
    return g_depth > 0 || commit_action();
  }
  if (!fs) err = "no data directory";
  note_written(name, false, err);
  return false;
}

void JsonSaveLoadModule::flush() {
  if (!g_store) return;
  g_store->flush();
  tell_written(*g_store);
}

void JsonSaveLoadModule::tell_written(lv::FileStore& fs) {
  for (const auto& w : fs.take_written()) note_written(w.name, w.ok, w.err);
}

void JsonSaveLoadModule::note_written(const std::string& name, bool ok, const std::string& err) {
  if (ok) {
    if (auto f = g_failing.find(name); f != g_failing.end()) {
      lv::log::info("saved " + name + " again after " + std::to_string(f->second) + " failed attempts");
      g_failing.erase(f);
    }
    return;
  }
  const uint64_t n = ++g_failing[name];
  if (power_of_two(n))
    lv::log::error("cannot save " + name + ": " + err +
                   (n > 1 ? " (" + std::to_string(n) + " failures in a row; still trying at every save)" : ""));
  if (n == 1 && g_save_failed) g_save_failed("存档" + name + "保存失败");
}

std::optional<std::string> JsonSaveLoadModule::load_text(const std::string& name, LoadStatus& status,
                                                         std::string& message) {
  status = LoadStatus::Absent;
  lv::FileStore* fs = need_store("LoadData");
  if (!fs) return std::nullopt;
  const std::string path = fs->path(name);
  lv::log::info(path);
  // What the open action has saved or deleted is what the file holds once it commits.
  for (const lv::FileChange& c : g_staged) {
    if (c.name != name) continue;
    if (!c.bytes) lv::log::warn("File not found: " + path);
    return c.bytes;
  }
  const lv::FileStore::Entry e = fs->entry(name);
  if (e == lv::FileStore::Entry::Absent) {
    lv::log::warn("File not found: " + path);
    return std::nullopt;
  }
  if (e == lv::FileStore::Entry::Other) {
    status = LoadStatus::Damaged;
    message = set_aside(name, {"not a regular file"});
    return std::nullopt;
  }
  std::string err;
  std::optional<std::string> text = fs->read(name, &err, lv::json::kMaxBytes);
  if (!text) {
    status = LoadStatus::Damaged;
    message = set_aside(name, {err});
  }
  return text;
}

std::string JsonSaveLoadModule::set_aside(const std::string& name, const std::vector<std::string>& why,
                                          size_t more) {
  lv::FileStore& fs = *g_store;
  std::string reasons;
  constexpr size_t kShown = 5;  // a hostile file may hold millions of bad values
  for (size_t i = 0; i < why.size() && i < kShown; ++i) reasons += (i ? "; " : "") + why[i];
  if (why.size() + more > kShown) reasons += "; and " + std::to_string(why.size() + more - kShown) + " more";

  std::string aside = name + ".bad-" + stamp();
  for (int n = 2; fs.exists(aside) && n < 1000; ++n) aside = name + ".bad-" + stamp() + "-" + std::to_string(n);
  if (!fs.exists(aside) && fs.rename(name, aside)) {
    lv::log::error("damaged save " + fs.path(name) + " (" + reasons + "); kept as " + fs.path(aside) +
                   ", that record starts from its defaults");
    return "存档" + name + "已损坏,原文件另存为" + aside + ",这部分进度重新开始";
  }
  g_kept.insert(name);
  lv::log::error("damaged save " + fs.path(name) + " (" + reasons +
                 ") could not be moved aside; it will not be overwritten this run");
  return "存档" + name + "已损坏且无法另存,本次游戏不会覆盖它";
}

void JsonSaveLoadModule::note_repairs(const std::string& name, const std::vector<std::string>& found,
                                      std::vector<std::string>& out, size_t more) {
  // Kinds in the order first seen: the first line of each, and how many others like it.
  std::vector<std::pair<std::string, size_t>> kinds;
  std::map<std::string, size_t> where;
  for (const std::string& r : found) {
    auto [it, fresh] = where.emplace(kind_of(r), kinds.size());
    if (fresh)
      kinds.push_back({r, 0});
    else
      ++kinds[it->second].second;
    out.push_back(r);
  }
  for (const auto& [first, others] : kinds)
    lv::log::warn("repaired " + name + ": " + first +
                  (others ? " (and " + std::to_string(others) + " more like it)" : ""));
  if (more) lv::log::warn("repaired " + name + ": " + std::to_string(more) + " more values");
}

void JsonSaveLoadModule::chongkai() {
  if (!need_store("chongkai")) return;
  Dongzuo all;  // the seven go together
  for (const char* name : kSaveFiles) delete_file(name);
}

std::string JsonSaveLoadModule::ret_shiming_id(lv::Random& rng) {
  lv::FileStore* fs = need_store("ret_shiming_id");
  if (fs && fs->exists(kPlayerIdFile)) {
    std::string err;
    if (std::optional<std::string> id = fs->read(kPlayerIdFile, &err)) return *id;
    // Unreadable: hand out a fresh id for this run but leave the file for the player to recover.
    lv::log::error("cannot read the player id: " + err);
    return std::to_string(rng.range(11111111, 99999999));
  }
  const std::string id = std::to_string(rng.range(11111111, 99999999));
  std::string err;
  if (fs && !fs->write(kPlayerIdFile, id, &err)) lv::log::error("cannot save the player id: " + err);
  return id;
}
