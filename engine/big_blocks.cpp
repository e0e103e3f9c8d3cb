#include "engine/big_blocks.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/pixel_block.h"

namespace lv {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

constexpr size_t kBig = 1u << 20;  // smaller blocks stay with the C library

struct Big {
  PixelBlock block;
  size_t size;
};
std::mutex mu;
std::atomic<size_t> held{0};  // big blocks out: while none are, a free asks no lock
// Never taken apart: SDL may free a block while the process ends.
auto& blocks = *new std::unordered_map<void*, Big>;

void* take(size_t n) {
  // A last huge page is asked for only when at least half of it is used (at most 1 MB unused).
  PixelBlock b(n, n % (2u << 20) >= kBig);
  void* p = b.data();
  if (!p) return std::malloc(n);
  std::lock_guard<std::mutex> lock(mu);
  blocks.emplace(p, Big{std::move(b), n});
  ++held;
  return p;
}

// The block's size when it is one of these, else 0.
size_t size_of(void* p) {
  if (!p || held.load() == 0) return 0;
  std::lock_guard<std::mutex> lock(mu);
  const auto it = blocks.find(p);
  return it == blocks.end() ? 0 : it->second.size;
}

void give_back(void* p) {
  if (!size_of(p)) return std::free(p);
  std::lock_guard<std::mutex> lock(mu);
  blocks.erase(p);
  --held;
}

void* big_malloc(size_t n) { return n >= kBig ? take(n) : std::malloc(n); }
void* big_calloc(size_t count, size_t n) {
  if (n && count > SIZE_MAX / n) return nullptr;
  return count * n >= kBig ? take(count * n) : std::calloc(count, n);  // a new mapping is zeroed
}
void* big_realloc(void* p, size_t n) {
  const size_t was = size_of(p);
  if (!was) return std::realloc(p, n);
  void* q = big_malloc(n);
  if (q) {
    std::memcpy(q, p, std::min(was, n));
    give_back(p);
  }
  return q;
}

}  // namespace
#endif

void big_blocks_for_sdl() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  static const bool done = SDL_SetMemoryFunctions(big_malloc, big_calloc, big_realloc, give_back) == 0;
  (void)done;
#endif
}

}  // namespace lv
