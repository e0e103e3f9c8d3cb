#include "services/desktop/courier.h"

#include <memory>

namespace services::desktop {

Courier::~Courier() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;  // callbacks not yet delivered are dropped, as when a service shuts down
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Courier::send(double seconds, std::function<void()> fn) {
  if (!other_thread_) {
    host_.after(seconds, std::move(fn));
    return;
  }
  // The host's routines may outlive the courier; they reach it only while it is there.
  auto alive = std::weak_ptr<bool>(alive_);
  host_.after(seconds, [this, alive, fn = std::move(fn)]() mutable {
    if (alive.lock()) post(std::move(fn));
  });
}

void Courier::post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mu_);
  if (stop_) return;
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  queue_.push_back(std::move(fn));
  cv_.notify_one();
}

void Courier::run() {
  for (;;) {
    std::function<void()> fn;
    {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      fn = std::move(queue_.front());
      queue_.pop_front();
    }
    fn();
  }
}

}  // namespace services::desktop
