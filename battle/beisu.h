#pragma once
// Battle speed: a faster battle plays several of its steps within one fixed tick. Everything the
// battle drives moves with it (its state machine and the effects on its controls: hit pulses, rising
// texts, fades); the controller's tick, the world clock and the notices keep their pace.

#include <cstdint>

class battle;

namespace beisu {

inline constexpr int32_t kSpeeds[] = {1, 2, 4};  // the button steps through these in turn

bool valid(int32_t n);
int32_t next(int32_t n);  // the speed after n; an unknown n gives the first

// One fixed tick of the battle at speed n: n battle steps, each followed by one step of the effects
// on the battle's controls, the last of which the host runs itself after its tickers.
void tick(battle& b, int32_t n);

}  // namespace beisu
