#pragma once
// The small effects that animate single controls: hit pulse, rise-and-fade, slow fade, floating
// notice and sprite fade. Another part starts one by setting its counter; it returns to idle itself.
// They know no game rule, so the battle and the screens both use them from here.

#include <memory>

#include "engine/control.h"
#include "engine/scene.h"

// Hit pulse: shrinks `ima2` from about 1.2 back to 1 over 30 ticks.
class hong_bai : public lv::Behaviour {
 public:
  lv::Control* ima2 = nullptr;
  lv::Control* ima = nullptr;
  float jc = 0;
  int32_t tt = 0;

  const char* type_name() const override { return "hong_bai"; }
  void fixed_tick() override;
  std::unique_ptr<lv::Behaviour> clone() const override { return std::make_unique<hong_bai>(*this); }
  void remap(const std::function<lv::Control*(lv::Control*)>& m) override;
};

// Rise and fade: moves `obj` up a unit a tick, fading from the 40th tick, then hides it.
class jianyin : public lv::Behaviour {
 public:
  lv::Control* obj = nullptr;
  int32_t js = -1;

  const char* type_name() const override { return "jianyin"; }
  void fixed_tick() override;
  std::unique_ptr<lv::Behaviour> clone() const override { return std::make_unique<jianyin>(*this); }
  void remap(const std::function<lv::Control*(lv::Control*)>& m) override;
};

// Slow fade: lowers the opacity of `but` by 0.006 a tick while running, shown in steps of
// 1/kSteps (a large banner or card fading costs a repaint only when its step changes).
class jianyin2 : public lv::Behaviour {
 public:
  static constexpr float kSteps = 32;
  lv::Control* but = nullptr;
  int32_t js = -1;
  float level = 0;   // the exact opacity
  float shown = -1;  // the opacity last shown, to tell when another part set it

  const char* type_name() const override { return "jianyin2"; }
  void fixed_tick() override;
  std::unique_ptr<lv::Behaviour> clone() const override { return std::make_unique<jianyin2>(*this); }
  void remap(const std::function<lv::Control*(lv::Control*)>& m) override;
};

// Floating notice: rises for 79 ticks, holds for 40, then hides itself for reuse.
class text_dis : public lv::Behaviour {
 public:
  lv::Control* tt_dis = nullptr;
  int32_t jc = 0;

  const char* type_name() const override { return "text_dis"; }
  void fixed_tick() override;
  std::unique_ptr<lv::Behaviour> clone() const override { return std::make_unique<text_dis>(*this); }
  void remap(const std::function<lv::Control*(lv::Control*)>& m) override;
};

// Sprite fade, advanced per drawn frame. With an unchanged sprite it settles on one opacity and place.
class FadeEffect : public lv::Behaviour {
 public:
  lv::Control* spriteRenderer = nullptr;
  float fadeDuration = 1;
  float fadeStartY = 0;
  float fadeEndY = 0;

  const char* type_name() const override { return "FadeEffect"; }
  void start() override;
  void frame() override;
  std::unique_ptr<lv::Behaviour> clone() const override { return std::make_unique<FadeEffect>(*this); }
  void remap(const std::function<lv::Control*(lv::Control*)>& m) override;
};

// Registers the five effects by name for the scene. Params name the controlled control
// ("ima2", "obj", "but", "tt_dis"; default the owner) and "fadeDuration".
void register_effect_behaviours(lv::BehaviourRegistry& registry);
