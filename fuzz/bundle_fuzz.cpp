// A backup or exported save read from any bytes, head and whole. One that reads writes within
// its caps and reads back the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/beifen.h"

namespace {

bool same(const CundangBao& a, const CundangBao& b) {
  return a.data == b.data && a.wp_data == b.wp_data && a.nongtian_sz == b.nongtian_sz && a.juese == b.juese &&
         a.tima_data == b.tima_data && a.zhuangbei_data == b.zhuangbei_data && a.shangdian_data == b.shangdian_data &&
         a.saved_at == b.saved_at && a.seq == b.seq;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TableSizes sizes;
  std::string why;
  beifen::read_head(text.substr(0, beifen::kHeadBytes));  // the slot list's look at it
  std::optional<CundangBao> b = beifen::read_bundle(text, sizes, why);
  if (!b) return 0;
  // What the game read, it writes within the caps, and reads back the same.
  std::optional<std::string> again = beifen::write_bundle(*b, why);
  if (!again) __builtin_trap();
  std::optional<beifen::Head> head = beifen::read_head(again->substr(0, beifen::kHeadBytes));
  if (!head || head->seq != b->seq || head->shijian != b->tima_data.time) __builtin_trap();
  std::optional<CundangBao> back = beifen::read_bundle(*again, sizes, why);
  if (!back || !same(*b, *back)) __builtin_trap();
  return 0;
}
