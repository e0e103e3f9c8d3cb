#pragma once
// SDL's large blocks (the pixels of a texture or surface) taken straight from the system, their
// whole 2 MB pages (and a last one at least half used) in huge pages where it offers them. SDL zeroes a new texture's pixels: a
// panel-sized one in small pages is some fifteen hundred page faults (4-5 ms), in huge pages a
// handful, so a large picture can be made ready in a frame's slice.

namespace lv {

// Hands SDL's allocations to these, once per process (later calls do nothing). Blocks SDL took
// before are still given back to the C library.
void big_blocks_for_sdl();

}  // namespace lv
