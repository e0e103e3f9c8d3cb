/*
 * Ties the controller to its host: the constructor copies the scene's slot arrays and hooks up
 * file storage and the save-failure notice, and the destructor cuts the links through which others
 * could still call it.
 */
#include "shell/zhuye.h"

#include "core/json_save_load_module.h"
#include "engine/log.h"
#include "services/fuwu_bangding.h"

std::thread::id zhuye::mainThreadId;
bool zhuye::callbackOnMainThread = true;

zhuye::zhuye(lv::Host& h) : host(h), fuwu_bd(std::make_shared<fuwu_bangding>()) {
  fuwu_bd->z = this;
  mainThreadId = std::this_thread::get_id();
  lv::log::info("chat开始");
  auto& scene = host.scene();
  arry_but = scene.buttons;
  arry_image = scene.images;
  arry_text = scene.texts;
  funqin_sz = scene.containers;
  JsonSaveLoadModule::use(&host.files());
  JsonSaveLoadModule::on_save_failed([this](const std::string& notice) { text_dis_f(notice); });
}

zhuye::~zhuye() {
  {
    // A service callback still on its way finds no controller.
    std::lock_guard<std::recursive_mutex> lock(fuwu_bd->mu);
    fuwu_bd->z = nullptr;
  }
  // The handler captured this, so it must not outlive the controller.
  JsonSaveLoadModule::on_save_failed(nullptr);
}
