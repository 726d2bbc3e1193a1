#include "engine/TweenCore.h"

#include <cmath>
#include <limits>

namespace ws {

namespace {
// Frame times add up with rounding error: 30 frames of 1/60 s may fall short
// of 0.5 s by a few ulps. Times this close to an end count as the end.
constexpr float kEndSlack = 1e-5f;
}  // namespace

float TweenCore::Span() const {
  if (loops < 0) return std::numeric_limits<float>::infinity();
  return delay + CycleDuration() * static_cast<float>(loops < 1 ? 1 : loops);
}

float TweenCore::Eased(float fraction) const {
  if (curve) return curve->Evaluate(fraction);
  return EaseValue(ease, fraction);
}

void TweenCore::MarkKilled() {
  if (killed) return;
  killed = true;
  if (onKill) onKill();
}

void TweenCore::Rewind() {
  if (started) ApplyCycle(0, 0);
  ResetProgress();
}

void TweenCore::ResetProgress() {
  position = 0;
  completed = false;
  stepsFired_ = 0;
}

void TweenCore::GoTo(float pos, bool forceEnd) {
  if (killed) return;
  position = pos;
  if (pos < delay - kEndSlack && !forceEnd) {
    // Inside the delay; a sequence playing backwards rewinds through here.
    if (started) ApplyCycle(0, 0);
    return;
  }
  if (!started) {
    started = true;
    Startup();
    if (killed) return;
  }
  const float cycle = CycleDuration();
  const bool endless = loops < 0;
  const long long total = endless ? 1 : (loops < 1 ? 1 : loops);
  const float t = std::max(0.0f, pos - delay);
  long long loop = 0;
  float local = 0;
  bool done = false;
  if (cycle <= 0) {
    loop = total - 1;
    local = 0;
    done = true;
  } else if (!endless && t >= cycle * static_cast<float>(total) - kEndSlack) {
    loop = total - 1;
    local = cycle;
    done = true;
  } else {
    const double cycles = static_cast<double>(t) / cycle;
    loop = static_cast<long long>(std::min(cycles, 1e15));
    local = static_cast<float>(t - static_cast<double>(loop) * cycle);
    if (local >= cycle - kEndSlack) {
      // Sitting on a cycle's end: show the end, not the next cycle's start.
      local = cycle;
      if (forceEnd) done = true;
    }
    if (forceEnd) {
      local = cycle;
      done = true;
    }
  }
  const bool backward = loopType == LoopType::Yoyo && (loop % 2) == 1;
  ApplyCycle(backward ? cycle - local : local, loop);
  if (killed) return;
  if (onUpdate) onUpdate();
  if (killed) return;
  // Cycles finished so far; an endless tween's every wrap counts as one.
  const long long finished = done ? (endless ? stepsFired_ + 1 : total) : (local >= cycle ? loop + 1 : loop);
  if (finished - stepsFired_ > 64) stepsFired_ = finished - 64;  // a huge frame must not flood callbacks
  while (stepsFired_ < finished) {
    ++stepsFired_;
    if (onStepComplete) onStepComplete();
    if (killed) return;
  }
  if (done && !completed) {
    completed = true;
    if (onComplete) onComplete();
  }
}

}  // namespace ws
