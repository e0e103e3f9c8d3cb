#pragma once
// UTF-8 to code points and back. Bytes that are not valid UTF-8 become U+FFFD, never a crash.

#include <cstdint>
#include <string>
#include <vector>

namespace lv {

std::vector<uint32_t> decode_utf8(const std::string& s);
void append_utf8(std::string& out, uint32_t cp);

}  // namespace lv
