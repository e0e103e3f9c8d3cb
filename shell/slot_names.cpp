#include "shell/slot_names.h"

#include "shell/slots.h"

namespace slot {

namespace {

// One row per named slot of shell/slots.h, written from that header when the build is configured
// (CMakeLists.txt), so the header stays the one list. Each row takes its number from the name
// itself: a row can only name a slot that exists.
constexpr lv::SlotName kNames[] = {
#include "shell/slot_names.inc"
};

}  // namespace

std::span<const lv::SlotName> names() { return kNames; }

}  // namespace slot
