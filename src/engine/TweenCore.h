#pragma once
// The state of one tween or sequence behind its handle. Game code uses
// Tween/Sequence (engine/Tween.h); this is the tween system's own part.
#include <functional>
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Ease.h"

namespace ws {

enum class LoopType { Restart, Yoyo };

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  unsigned id = 0;
  const void* target = nullptr;
  float delay = 0;
  float duration = 0;
  // Cycles to play; -1 plays without end.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  // When set, eases by this curve over [0, 1] instead of `ease`.
  std::optional<AnimationCurve> curve;
  bool relative = false;
  bool unscaled = false;
  bool paused = false;
  bool killed = false;
  bool completed = false;
  // Start values captured (at the end of the delay).
  bool started = false;
  // Seconds played, delay included.
  float position = 0;
  // Set while a sequence owns this tween.
  bool nested = false;

  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;
  std::function<void()> onComplete;
  std::function<void()> onKill;

  // Length of one cycle (a sequence's is that of its content).
  virtual float CycleDuration() const { return duration; }
  // Delay plus every cycle; +infinity for endless loops.
  float Span() const;
  // Plays to `pos` seconds (delay included), applying the value and firing
  // the callbacks crossed. `forceEnd` completes even endless loops.
  void GoTo(float pos, bool forceEnd = false);
  // Back to the state before it first played: start values applied, flags cleared.
  virtual void Rewind();
  // Visits the tweens a sequence owns (recursively), not this one.
  virtual void ForEachNested(const std::function<void(TweenCore&)>& fn) {}
  // Marks killed and fires onKill (once).
  void MarkKilled();

 protected:
  // Captures the start values; called once, when the delay has run out.
  virtual void Startup() {}
  // Applies time `cycleTime` in [0, CycleDuration()] of cycle `loop`.
  virtual void ApplyCycle(float cycleTime, long long loop) = 0;
  // The eased fraction of `fraction` in [0, 1].
  float Eased(float fraction) const;
  // Clears position, completion and fired steps (Rewind without the values).
  void ResetProgress();

 private:
  long long stepsFired_ = 0;
};

}  // namespace ws
