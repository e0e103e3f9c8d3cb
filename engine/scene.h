#pragma once
// A scene loaded from data: the control tree plus the view slot arrays that the game reaches
// its controls through (button, image, text and container slot n).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/control.h"

namespace lv {

// Builds a behaviour named in the scene. `find` resolves a control name relative to the owner
// (its own subtree first, then the whole scene). Returns null and fills `err` on bad params.
using BehaviourFactory = std::function<std::unique_ptr<Behaviour>(
    Control& owner, const nlohmann::json& params, const std::function<Control*(const std::string&)>& find,
    std::string& err)>;

class RecyclingList;

class BehaviourRegistry {
 public:
  void add(const std::string& name, BehaviourFactory f) { factories_[name] = std::move(f); }
  const BehaviourFactory* get(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, BehaviourFactory> factories_;
};

class Scene {
 public:
  Scene();
  Control& root() { return *root_; }
  // The behaviours of the live tree, which the host advances.
  BehaviourRoster& behaviours() { return roster_; }

  // Slot arrays; an unfilled slot is null.
  std::vector<Control*> buttons, images, texts, containers;

  Control* button(int n) const { return at(buttons, n); }
  Control* image(int n) const { return at(images, n); }
  Control* text(int n) const { return at(texts, n); }
  Control* container(int n) const { return at(containers, n); }

  // Loads `path` (and the files it includes) into a fresh tree. On failure returns false with
  // `err` naming the file and the place in it; the scene is then left empty, never half-built.
  bool load(const std::string& path, const BehaviourRegistry& behaviours, std::string& err);

  // The control at a name or "a/b" path (see Control::find_path), or null.
  Control* find(const std::string& path) const;

  // Generated lists registered by the game (for the script's `click LIST I` and `dump`).
  std::map<std::string, std::vector<Control*>*> lists;
  // The same for lists whose entries exist only while in sight (engine/recycling_list.h).
  std::map<std::string, RecyclingList*> recycling_lists;

 private:
  static Control* at(const std::vector<Control*>& v, int n) {
    return n >= 0 && n < static_cast<int>(v.size()) ? v[n] : nullptr;
  }
  void set_root(std::unique_ptr<Control> root);

  BehaviourRoster roster_;  // outlives the tree, whose behaviours leave it as they go
  std::unique_ptr<Control> root_;
};

}  // namespace lv
