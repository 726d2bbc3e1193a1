#pragma once
// Turns an emitter's rate (particles a second) into whole particles a frame.
// The fraction left over waits for the next frame, but never more than one
// particle's worth, so a long frame or a full pool does not end in a burst.
#include <algorithm>
#include <cmath>

namespace ws {

class ParticleEmission {
 public:
  // How many to spawn this frame at `rate` over `dt` seconds, at most `room`.
  int Take(float rate, float dt, int room) {
    debt_ += rate * dt;
    const int n = std::clamp(static_cast<int>(std::floor(debt_)), 0, std::max(0, room));
    debt_ = std::min(debt_ - static_cast<float>(n), 1.0f);
    return n;
  }
  // The same for an emission that lasts `duration` seconds from the last
  // Reset: counted from the time since, so the whole run gives exactly
  // floor(rate x duration) particles, whatever the frames. Those without
  // room are dropped, not owed.
  int TakeFor(float rate, float dt, float duration, int room) {
    elapsed_ += dt;
    const int due = static_cast<int>(rate * std::min(elapsed_, duration));
    const int n = std::clamp(due - emitted_, 0, std::max(0, room));
    emitted_ = std::max(emitted_, due);
    return n;
  }
  // Seconds since the last Reset, as TakeFor counts them.
  float elapsed() const { return elapsed_; }
  // A stopped emitter owes nothing.
  void Reset() {
    debt_ = 0;
    elapsed_ = 0;
    emitted_ = 0;
  }

 private:
  float debt_ = 0;
  float elapsed_ = 0;
  int emitted_ = 0;
};

}  // namespace ws
