/*
 * Lets a suspended coroutine continue once its wait is over. Each co_await of a wait type goes
 * through an await_transform that records the condition in the promise, and Tick later tests it
 * against the times and frame count it is given. A parent waiting on a child is passed over, since
 * Tick descends to the innermost routine.
 */
#include "engine/Routine.h"

#include "engine/Time.h"
#include "engine/Tween.h"

namespace ws {
namespace {
// Float waits drift (0.5 - 5 * 0.1f is not 0); a small slack keeps
// "wait 0.1 s five times" equal to "wait 0.5 s".
constexpr double kSlack = 1e-4;
}  // namespace

using P = Routine::promise_type;

P::WaitAwaiter P::await_transform(WaitSeconds w) {
  wait = WaitKind::Scaled;
  until = static_cast<double>(Time::time) + w.seconds;
  return {*this};
}

P::WaitAwaiter P::await_transform(WaitSecondsRealtime w) {
  wait = WaitKind::Realtime;
  until = static_cast<double>(Time::realtimeSinceStartup) + w.seconds;
  return {*this};
}

P::WaitAwaiter P::await_transform(NextFrame) {
  wait = WaitKind::Frame;
  frame = Time::frameCount;
  return {*this};
}

P::WaitAwaiter P::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  predicate = std::move(w.predicate);
  return {*this};
}

P::WaitAwaiter P::await_transform(WaitTween w) {
  wait = WaitKind::Tween;
  tweenId = w.tweenId;
  return {*this};
}

bool Routine::Tick(double scaledTime, double realTime, int frameCount) {
  if (Done()) return false;
  Handle h = handle_;
  while (h.promise().child) h = h.promise().child;
  auto& p = h.promise();
  bool ready = false;
  switch (p.wait) {
    case WaitKind::None: ready = true; break;
    case WaitKind::Scaled: ready = scaledTime + kSlack >= p.until; break;
    case WaitKind::Realtime: ready = realTime + kSlack >= p.until; break;
    // A wait begun in frame 10 is ready from frame 11, not on a second Tick in frame 10.
    case WaitKind::Frame: ready = frameCount > p.frame; break;
    case WaitKind::Until: ready = !p.predicate || p.predicate(); break;
    case WaitKind::Tween: ready = !TweenManager::Instance().IsAlive(p.tweenId); break;
    case WaitKind::Child: ready = false; break;
  }
  if (ready) {
    // Cleared before resume(), which may record the next wait in this promise or, when a child
    // ends, run a parent that destroys this frame; p must not be used afterwards.
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    h.resume();
  }
  return !Done();
}

}  // namespace ws
