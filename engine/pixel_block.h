#pragma once
// A large block of zeroed memory for pixels, taken straight from the system in huge pages where
// it offers them: a full canvas then costs a handful of page faults instead of thousands.

#include <cstddef>
#include <cstdint>

namespace lv {

class PixelBlock {
 public:
  PixelBlock() = default;
  // `round_up`: the last, partly used huge page is asked for too (fewer faults, more memory).
  explicit PixelBlock(size_t bytes, bool round_up = true);
  ~PixelBlock();
  PixelBlock(PixelBlock&& o) noexcept;
  PixelBlock& operator=(PixelBlock&& o) noexcept;
  PixelBlock(const PixelBlock&) = delete;
  PixelBlock& operator=(const PixelBlock&) = delete;

  uint8_t* data() const { return data_; }  // null when the system had none to give

 private:
  void* map_ = nullptr;
  size_t mapped_ = 0;
  uint8_t* data_ = nullptr;
};

}  // namespace lv
