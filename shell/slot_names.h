#pragma once
// Every view slot of shell/slots.h by its name, as scripts may use it (`click button fight`). The
// game hands this table to the host at start; the engine knows no slot's role.

#include <span>

#include "engine/script_command.h"

namespace slot {

std::span<const lv::SlotName> names();

}  // namespace slot
