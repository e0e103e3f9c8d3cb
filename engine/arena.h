#pragma once
// A monotonic arena: allocations are carved from blocks that grow as it fills, and all of them
// are given back at once. (The standard library's monotonic_buffer_resource does the same, but
// not every library the game builds against has it.)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lv {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // `n` bytes aligned to `align` (a power of two), valid until release().
  void* allocate(size_t n, size_t align) {
    uintptr_t at = (reinterpret_cast<uintptr_t>(next_) + align - 1) & ~(uintptr_t{align} - 1);
    if (!next_ || at + n > reinterpret_cast<uintptr_t>(end_)) {
      const size_t size = std::max(n + align, next_block_);
      next_block_ = size * 2;
      blocks_.push_back(std::make_unique<unsigned char[]>(size));
      next_ = blocks_.back().get();
      end_ = next_ + size;
      at = (reinterpret_cast<uintptr_t>(next_) + align - 1) & ~(uintptr_t{align} - 1);
    }
    next_ = reinterpret_cast<unsigned char*>(at + n);
    return reinterpret_cast<void*>(at);
  }
  void release() {
    blocks_.clear();
    next_ = end_ = nullptr;
    next_block_ = kFirstBlock;
  }

 private:
  static constexpr size_t kFirstBlock = 1024;
  std::vector<std::unique_ptr<unsigned char[]>> blocks_;
  unsigned char* next_ = nullptr;
  unsigned char* end_ = nullptr;
  size_t next_block_ = kFirstBlock;
};

}  // namespace lv
