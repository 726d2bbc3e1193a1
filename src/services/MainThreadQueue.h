#pragma once
// Notices from a service (possibly on another thread) wait here until the
// owner drains them in its frame update, so game state is only ever touched
// from the main thread and never from inside the service's own call.
#include <functional>
#include <mutex>
#include <vector>

namespace ws {

class MainThreadQueue {
 public:
  // Queues `fn`; safe from any thread.
  void Post(std::function<void()> fn);
  // Runs everything queued before this call, in order; main thread only.
  // Work posted while draining waits for the next drain.
  void Drain();
  // Drops everything queued (the owner is going away).
  void Clear();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace ws
