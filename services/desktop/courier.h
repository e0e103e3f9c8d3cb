#pragma once
// Hands a stand-in service's callbacks to the game: on the main thread as a delayed routine of
// the host, or, when a setting asks for it, on a thread of the courier's own (as real services
// sometimes do), so the game's other-thread branch can be played.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/host.h"

namespace services::desktop {

class Courier {
 public:
  Courier(lv::Host& host, bool other_thread) : host_(host), other_thread_(other_thread) {}
  ~Courier();
  Courier(const Courier&) = delete;
  Courier& operator=(const Courier&) = delete;

  // Runs `fn` after `seconds` of host time, then on the chosen thread. Call on the main thread.
  void send(double seconds, std::function<void()> fn);

 private:
  void post(std::function<void()> fn);
  void run();

  lv::Host& host_;
  bool other_thread_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace services::desktop
