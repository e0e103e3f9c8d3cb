#pragma once
// Catalogue name of map `id`; empty for an index the catalogue does not know.

#include <string>

#include "catalogue/globe.h"

inline std::string ditu_name(int32_t id) {
  const auto& sz = globe::ditu_gouzao_sz;
  return id >= 0 && id < static_cast<int32_t>(sz.size()) ? sz[id].name : std::string{};
}
