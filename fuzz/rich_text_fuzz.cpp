// Rich text on any bytes: the runs, put together, are exactly the text shown without markup.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string joined;
  for (const lv::RichRun& r : lv::parse_rich_text(text, lv::Color{})) {
    if (r.text.empty()) __builtin_trap();  // empty runs are dropped
    joined += r.text;
  }
  if (joined != lv::plain_text(text)) __builtin_trap();
  return 0;
}
