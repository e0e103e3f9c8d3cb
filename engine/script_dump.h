#pragma once
// The view state a script's `dump` writes: one object per filled view slot and per entry of
// every generated list, with whether it is shown and the texts and pictures of its subtree. Of a
// recycling list, only the entries that have a copy now (those in sight and the spare row).

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene.h"

namespace lv {

nlohmann::ordered_json view_state(const Scene& scene);
bool write_view_state(const Scene& scene, const std::string& path, std::string& err);

}  // namespace lv
