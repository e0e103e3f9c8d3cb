#pragma once
// A summon card's arrival: it pops up from half size past its full size and settles, so each
// reveal reads as a reward.

#include <memory>

#include "engine/control.h"

class zhaohuan_tanchu : public lv::Behaviour {
 public:
  static constexpr int kTicks = 16;
  int js = -1;  // ticks into the pop, -1 at rest

  void kaishi();  // starts (or restarts) the pop
  const char* type_name() const override { return "zhaohuan_tanchu"; }
  void fixed_tick() override;
  std::unique_ptr<lv::Behaviour> clone() const override { return std::make_unique<zhaohuan_tanchu>(*this); }
};
