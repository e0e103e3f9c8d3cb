#pragma once
// How service callbacks reach the controller. They may come from any thread and after the
// controller is gone, so each goes through one shared binding: its lock serialises them with the
// controller's own use of the held ad, and its pointer is cleared when the controller goes.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shell/zhuye.h"

struct fuwu_bangding {
  std::recursive_mutex mu;  // recursive: a service may answer inside a call the controller makes
  zhuye* z = nullptr;       // null once the controller is gone
  uint64_t qingqiu = 0;     // the current ad request; answers to older ones are dropped
};

namespace services {

// Runs fn(controller) under the binding's lock while the controller lives.
template <class F>
void with_controller(const std::shared_ptr<fuwu_bangding>& b, F&& fn) {
  std::lock_guard<std::recursive_mutex> lock(b->mu);
  if (b->z) fn(*b->z);
}

// As above, and only while `qingqiu` is still the current ad request.
template <class F>
void with_request(const std::shared_ptr<fuwu_bangding>& b, uint64_t qingqiu, F&& fn) {
  with_controller(b, [&](zhuye& z) {
    if (b->qingqiu == qingqiu) fn(z);
  });
}

inline bool on_main_thread() { return std::this_thread::get_id() == zhuye::mainThreadId; }
inline const char* tf(bool b) { return b ? "True" : "False"; }

}  // namespace services
