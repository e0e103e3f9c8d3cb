// The compact JSON reader against nlohmann's parser on any bytes: whatever it takes, nlohmann's
// parser takes too and reads to the same values; whatever it leaves, the full parser's document
// is taken over unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/json_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json j;
  bool valid = true;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception&) {
    valid = false;
  }
  lv::jtree::Document doc;
  if (doc.parse(text)) {
    if (!valid || lv::jtree::to_json(doc.root()).dump() != j.dump()) __builtin_trap();
  } else if (valid) {
    doc.adopt(j);
    if (lv::jtree::to_json(doc.root()).dump() != j.dump()) __builtin_trap();
  }
  return 0;
}
