#pragma once
// Tweens: a value moved from where it is to an end value over a duration,
// with a delay, an ease, loops and callbacks. Tween is a handle: it holds an
// id, so it stays safe to use (and does nothing) once the tween has died.
//
//   Tween::To<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f)
//       .SetEase(Ease::InOutQuad).OnComplete([] { ... });
//
// Tweens are advanced by TweenManager::Update, which the Scene calls every
// frame; a tween created now first moves in the next update.
#include <functional>
#include <type_traits>

#include "engine/AnimationCurve.h"
#include "engine/Ease.h"
#include "engine/TweenCore.h"
#include "engine/ValueTween.h"

namespace ws {

class TweenManager;

class Tween {
 public:
  Tween() = default;
  Tween(TweenManager* manager, unsigned id) : manager_(manager), id_(id) {}

  // The id WaitTween waits on; 0 for an empty handle.
  unsigned id() const { return id_; }
  // Alive: not killed and not yet removed after completing.
  bool IsActive() const;
  // Alive, not paused and not complete.
  bool IsPlaying() const;
  // True while a completed tween is still alive (inside a sequence).
  bool IsComplete() const;
  explicit operator bool() const { return IsActive(); }

  // Seconds; applied when the tween first plays, so set them at creation.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // Eases by `curve` over [0, 1] (a copy is kept).
  Tween& SetEase(const AnimationCurve& curve);
  // `count` cycles, -1 for endless; Yoyo plays every second cycle backwards.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // True: moved by unscaled time (ignores Time::timeScale).
  Tween& SetUpdate(bool unscaledTime);
  // What KillTarget(target) matches; a pointer tween targets its value.
  Tween& SetTarget(const void* target);
  // Called after every change of the value.
  Tween& OnUpdate(std::function<void()> fn);
  // Called at the end of every cycle.
  Tween& OnStepComplete(std::function<void()> fn);
  // Called once, when the last cycle ends (or on Complete / Kill(true)).
  Tween& OnComplete(std::function<void()> fn);
  // Called once, when the tween dies for any reason.
  Tween& OnKill(std::function<void()> fn);
  Tween& Pause();
  Tween& Play();

  // Stops the tween; with `complete` it first jumps to its end and fires OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end, fires OnComplete, and dies.
  void Complete();
  // Seconds of one cycle (with `includeLoops`, delay plus every cycle).
  float Duration(bool includeLoops = false) const;
  // Seconds played, delay included.
  float Elapsed() const;

  // Moves a value from what `getter` returns when the tween starts to
  // `endValue` over `duration` seconds, on the shared manager.
  template <TweenValue T>
  static Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                  T endValue, float duration);
  // Moves `*value` (which must outlive the tween or be killed by target).
  template <TweenValue T>
  static Tween To(T* value, std::type_identity_t<T> endValue, float duration);
  // Calls `fn` after `delay` seconds.
  static Tween DelayedCall(float delay, std::function<void()> fn);

 protected:
  TweenCore* core() const;

  TweenManager* manager_ = nullptr;
  unsigned id_ = 0;
};

}  // namespace ws

#include "engine/TweenManager.h"
