/*
 * Starts the game with scripted advert and age services and keeps its own handles to them, so that
 * a test can answer requests and compare the calls with the screen, the saved files and the log.
 */
#pragma once
// The whole game on its own scene, with scripted services, for the rewarded-video and
// age-verification tests.

#include <memory>
#include <string>

#include "scripted_services.h"
#include "shell/game_rig.h"
#include "shell/slots.h"

struct ServiceRig : GameRig {
  std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
  std::shared_ptr<ScriptedAge> age = std::make_shared<ScriptedAge>();
  services::Settings settings;

  // Fill in `settings` before this; the services are handed over from here.
  void begin() {
    services = [this](lv::Host&) { return game::Services{.ad = ads, .age = age, .settings = settings}; };
    start();
  }

  void tap(slot::Button b) { z->button(b)->click(); }
  std::string text(slot::Text t) const { return z->text(t)->text; }
  std::string status() const { return text(slot::txt::ad_status); }
  std::string last_notice() const {
    return z->texts_list.empty() ? "" : z->texts_list.back()->text_child(1)->text;
  }
  std::string log() const { return read("lumivar.log"); }
};
