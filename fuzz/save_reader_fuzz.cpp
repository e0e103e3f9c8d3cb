// One save record read from any bytes, then repaired. Beyond not crashing: a record that reads
// is sound after one repair (a second finds nothing), and writes and reads back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/record_files.h"
#include "core/record_schema.h"
#include "core/save_repair.h"
#include "engine/json_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  lv::json::Issues issues;
  std::string err;
  // With the loader's own caps for this file.
  std::optional<RECORD> rec = lv::json::read<RECORD>(text, issues, &err, lv::json::kMaxBytes, record_max_values<RECORD>());
  if (!rec || !issues.ok()) return 0;
  const TableSizes sizes;
  repair(*rec, sizes);
  if (!repair(*rec, sizes).empty()) __builtin_trap();

  lv::json::Issues again;
  std::optional<RECORD> back = lv::json::read<RECORD>(lv::json::write(*rec), again, &err);
  if (!back || !again.ok() || !again.repairs.empty() || !(*back == *rec)) __builtin_trap();
  return 0;
}
