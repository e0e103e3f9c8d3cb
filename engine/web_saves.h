#pragma once
// The saves of a browser build. Their folder lives in the page's memory, loaded from IndexedDB
// before the game starts (app/web/pre.js). Every file the store changes is written back to
// IndexedDB, the changes of one frame in one transaction: a commit reaches it whole, and a tab
// closed during a write loses at most that frame's action, never a file. Temporary files never
// reach it, since only the names the store reports are written. Elsewhere it does nothing.

#include <functional>
#include <set>
#include <string>

#include "engine/files.h"

namespace lv {

class BrowserSaves {
 public:
  // Hooks the store's changes; `kept`, if given, is told each changed name once it is handed on.
  explicit BrowserSaves(FileStore& files, std::function<void(const std::string& name)> kept = {});
  BrowserSaves(const BrowserSaves&) = delete;
  BrowserSaves& operator=(const BrowserSaves&) = delete;
  // Hands what changed since the last call to IndexedDB, as one transaction.
  void persist();

 private:
  FileStore& files_;
  std::function<void(const std::string&)> kept_;
  std::set<std::string> changed_;
};

}  // namespace lv
