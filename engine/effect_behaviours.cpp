/*
 * Small effects that move, scale or fade a control by counting fixed ticks, and the factories that
 * build them from parameters. Factories for the tick-driven effects resolve the target control
 * when the behaviour is made; FadeEffect takes its owner in start instead. Progress lives in the
 * behaviour's counters and in the control's opacity, so game code starts or repeats an effect by
 * setting those. When a template is copied, remap redirects the held pointers to the copy's
 * controls.
 */
#include "engine/effect_behaviours.h"

#include <cmath>

namespace {

void hide(lv::Control* c) {
  c->group.alpha = 0;
  c->group.interactable = false;
  c->group.blocks = false;
}

// Resolves the control named by params[key], or the owner when the key is absent.
bool target(lv::Control& owner, const nlohmann::json& params, const char* key,
            const std::function<lv::Control*(const std::string&)>& find, lv::Control*& out, std::string& err) {
  out = &owner;
  // A missing key is no error and leaves the owner as target. A key that is present must name an
  // existing control, or the factory returns null with err filled in.
  if (!params.is_object() || !params.contains(key)) return true;
  const auto& v = params[key];
  if (!v.is_string()) {
    err = std::string("\"") + key + "\" must name a control";
    return false;
  }
  out = find(v.get<std::string>());
  if (!out) {
    err = std::string("\"") + key + "\" names no control: " + v.get<std::string>();
    return false;
  }
  return true;
}

// The member pointer tells the shared factory which field of B receives the resolved control.
template <class B, lv::Control* B::*Field>
lv::BehaviourFactory factory(const char* key) {
  return [key](lv::Control& owner, const nlohmann::json& params,
               const std::function<lv::Control*(const std::string&)>& find,
               std::string& err) -> std::unique_ptr<lv::Behaviour> {
    auto b = std::make_unique<B>();
    if (!target(owner, params, key, find, (*b).*Field, err)) return nullptr;
    return b;
  };
}

}  // namespace

void hong_bai::fixed_tick() {
  if (!ima2) return;
  if (tt == 1) {
    jc += 1;
    if (jc <= 30) {
      float s = (204 - 4 * jc) / 1020 + 1;
      ima2->scale = {s, s, 1};
      return;
    }
    // The run ends itself after 30 ticks, 0.6 seconds at 50 a second. The counter is reset on a
    // later tick with tt not 1, so a new run needs one such tick in between.
    tt = 0;
    ima2->scale = {1, 1, 1};
    return;
  }
  jc = 0;
  ima2->scale = {1, 1, 1};
}

void hong_bai::remap(const std::function<lv::Control*(lv::Control*)>& m) {
  ima2 = m(ima2);
  ima = m(ima);
}

// The control climbs one unit a tick. With js from 0 and opacity 1, fading begins on the 40th tick
// and takes 34 ticks of 0.03.
void jianyin::fixed_tick() {
  if (!obj) return;
  auto& g = obj->group;
  if (g.alpha > 0 && js != -1) {
    js += 1;
    obj->pos = {obj->pos.x, obj->pos.y + 1, 0};
    if (js >= 40) g.alpha -= 0.03f;
    return;
  }
  hide(obj);
  // -1 marks the effect as finished: raising the opacity alone gets the control hidden again on
  // the next tick, so js must be reset as well.
  js = -1;
}

void jianyin::remap(const std::function<lv::Control*(lv::Control*)>& m) { obj = m(obj); }

void jianyin2::fixed_tick() {
  if (!but) return;
  auto& g = but->group;
  if (g.alpha != shown) level = g.alpha;  // set from outside (a new fade, a unit revived): go on from there
  if (level > 0 && js == 1) {
    // The exact opacity is kept apart from the shown one, so rounding doesn't build up. From 1,
    // the fade lasts 167 ticks, a little over 3 seconds.
    level -= 0.006f;
    // Shown in steps: the faded thing is repainted at each step, not at every tick. Never below
    // the exact opacity, so it shows, and runs out, on the same ticks as an unstepped fade.
    shown = level > 0 ? std::ceil(level * kSteps) / kSteps : level;
    g.alpha = shown;
    return;
  }
  js = -1;
}

void jianyin2::remap(const std::function<lv::Control*(lv::Control*)>& m) { but = m(but); }

void text_dis::fixed_tick() {
  if (!tt_dis) return;
  auto& g = tt_dis->group;
  // This test must precede the one for 79, which would also catch these counts and never hide the
  // text.
  if (jc >= 119 && g.alpha == 1) {
    hide(tt_dis);
    jc = 0;
    return;
  }
  // From 79 on the text rests at y = 475 while the count runs to 119, a hold of 40 ticks. The
  // count stands still unless the opacity is exactly 1.
  if (jc >= 79) {
    if (g.alpha == 1) jc += 1;
    return;
  }
  if (g.alpha == 1) {
    jc += 1;
    // The rise starts at y = 85 on the first tick and gains 5 units a tick.
    tt_dis->pos = {0, 5.0f * jc + 80, 0};
  }
}

void text_dis::remap(const std::function<lv::Control*(lv::Control*)>& m) { tt_dis = m(tt_dis); }

void FadeEffect::start() {
  // The owner replaces whatever was held before, so a copy animates its own control.
  spriteRenderer = owner;
  if (!spriteRenderer) return;
  // The sprite's rectangle in its own picture space: from 0 to the control's height.
  fadeStartY = 0;
  fadeEndY = spriteRenderer->h;
}

void FadeEffect::frame() {
  if (!spriteRenderer || fadeDuration == 0) return;
  float t = (fadeEndY - 0) / fadeDuration;
  spriteRenderer->color.a = 1 - t;
  spriteRenderer->pos = {spriteRenderer->pos.x, fadeStartY + t * (fadeEndY - fadeStartY), spriteRenderer->pos.z};
}

void FadeEffect::remap(const std::function<lv::Control*(lv::Control*)>& m) { spriteRenderer = m(spriteRenderer); }

void register_effect_behaviours(lv::BehaviourRegistry& registry) {
  registry.add("hong_bai", factory<hong_bai, &hong_bai::ima2>("ima2"));
  registry.add("jianyin", factory<jianyin, &jianyin::obj>("obj"));
  registry.add("jianyin2", factory<jianyin2, &jianyin2::but>("but"));
  registry.add("text_dis", factory<text_dis, &text_dis::tt_dis>("tt_dis"));
  registry.add("FadeEffect", [](lv::Control&, const nlohmann::json& params,
                                const std::function<lv::Control*(const std::string&)>&,
                                std::string& err) -> std::unique_ptr<lv::Behaviour> {
    auto b = std::make_unique<FadeEffect>();
    // The duration is optional: without it the behaviour keeps its default, while a value that is
    // not a number fails the creation.
    if (params.is_object() && params.contains("fadeDuration")) {
      if (!params["fadeDuration"].is_number()) {
        err = "\"fadeDuration\" must be a number";
        return nullptr;
      }
      b->fadeDuration = params["fadeDuration"].get<float>();
    }
    return b;
  });
}
