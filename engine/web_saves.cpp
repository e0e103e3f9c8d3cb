#include "engine/web_saves.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// `paths`: one a line. The page side (app/web/pre.js) reads each file now and queues the writes.
EM_JS(void, lumivar_persist, (const char* paths), {
  if (Module.lumivarPersist) Module.lumivarPersist(UTF8ToString(paths).split('\n'));
});
#endif

namespace lv {

BrowserSaves::BrowserSaves(FileStore& files, std::function<void(const std::string&)> kept)
    : files_(files), kept_(std::move(kept)) {
  files_.on_change([this](const std::string& name) { changed_.insert(name); });
}

void BrowserSaves::persist() {
  if (changed_.empty()) return;
  std::string paths;
  for (const std::string& name : changed_) {
    if (!paths.empty()) paths += '\n';
    paths += files_.path(name);
  }
  const std::set<std::string> names = std::move(changed_);
  changed_.clear();
#ifdef __EMSCRIPTEN__
  lumivar_persist(paths.c_str());
#endif
  if (kept_)
    for (const std::string& name : names) kept_(name);
}

}  // namespace lv
