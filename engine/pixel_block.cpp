/*
 * Maps anonymous memory with room to spare and hands out the first 2 MiB boundary in it. The
 * mapping's own start and length are kept beside that pointer, because munmap needs them.
 */
#include "engine/pixel_block.h"

#include <sys/mman.h>

#include <utility>

namespace lv {

namespace {
constexpr size_t kHuge = 2u << 20;
}

PixelBlock::PixelBlock(size_t bytes, bool round_up) {
  if (bytes == 0) return;
  // One huge page more than asked, so the block can start on a huge page's edge.
  mapped_ = (bytes + kHuge - 1) / kHuge * kHuge + kHuge;
  map_ = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map_ == MAP_FAILED) {
    map_ = nullptr;
    mapped_ = 0;
    return;
  }
  // For 3 MiB asked, 6 MiB are mapped; rounding up skips less than 2, so the 4 MiB hinted below
  // still fit.
  const auto at = (reinterpret_cast<uintptr_t>(map_) + kHuge - 1) / kHuge * kHuge;
  data_ = reinterpret_cast<uint8_t*>(at);
#ifdef MADV_HUGEPAGE
  const size_t huge = round_up ? (bytes + kHuge - 1) / kHuge * kHuge : bytes / kHuge * kHuge;
  if (huge) ::madvise(data_, huge, MADV_HUGEPAGE);  // a hint: fine if refused
#endif
}

PixelBlock::~PixelBlock() {
  if (map_) ::munmap(map_, mapped_);
}

PixelBlock::PixelBlock(PixelBlock&& o) noexcept
    : map_(std::exchange(o.map_, nullptr)), mapped_(std::exchange(o.mapped_, 0)), data_(std::exchange(o.data_, nullptr)) {}

PixelBlock& PixelBlock::operator=(PixelBlock&& o) noexcept {
  if (this != &o) {
    // The old mapping goes first, or overwriting map_ would leak it.
    if (map_) ::munmap(map_, mapped_);
    map_ = std::exchange(o.map_, nullptr);
    mapped_ = std::exchange(o.mapped_, 0);
    data_ = std::exchange(o.data_, nullptr);
  }
  return *this;
}

}  // namespace lv
