/*
 * Forwards handle calls to the tween's core, looking the id up in the manager on each call instead
 * of keeping a core pointer. Once the tween is dead the lookup gives null, so setters do nothing
 * and queries return false or 0. Setters return the handle itself for chaining, while Kill and
 * Complete go through the manager, which also handles nested tweens and removal.
 */
#include "engine/Tween.h"

#include "engine/SequenceCore.h"

namespace ws {

TweenCore* Tween::core() const { return manager_ ? manager_->Find(id_) : nullptr; }

bool Tween::IsActive() const { return core() != nullptr; }

bool Tween::IsPlaying() const {
  const TweenCore* c = core();
  return c && !c->paused && !c->completed;
}

bool Tween::IsComplete() const {
  if (!manager_ || id_ == 0) return false;
  const TweenCore* c = core();
  // A free-standing tween is killed right after it completes, so true is seen mainly for nested
  // tweens or from within completion callbacks.
  return c ? c->completed : false;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenCore* c = core()) c->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = core()) {
    c->ease = ease;
    // TweenCore::Eased prefers a curve when one is set, so an old curve left here would hide the
    // new ease.
    c->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (TweenCore* c = core()) c->curve = curve;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (TweenCore* c = core()) {
    // Any negative count becomes -1 (endless), and 0 becomes a single cycle.
    c->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenCore* c = core()) c->relative = relative;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (TweenCore* c = core()) c->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (TweenCore* c = core()) c->target = target;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenCore* c = core()) c->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (TweenCore* c = core()) c->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenCore* c = core()) c->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  if (TweenCore* c = core()) c->onKill = std::move(fn);
  return *this;
}

Tween& Tween::Pause() {
  if (TweenCore* c = core()) c->paused = true;
  return *this;
}

Tween& Tween::Play() {
  if (TweenCore* c = core()) c->paused = false;
  return *this;
}

void Tween::Kill(bool complete) {
  if (manager_) manager_->Kill(id_, complete);
}

void Tween::Complete() {
  if (manager_) manager_->Complete(id_);
}

float Tween::Duration(bool includeLoops) const {
  const TweenCore* c = core();
  if (c == nullptr) return 0;
  // With delay 1, a 2 second cycle and 3 loops this gives 2, or 7 with includeLoops; endless loops
  // give infinity there.
  return includeLoops ? c->Span() : c->CycleDuration();
}

float Tween::Elapsed() const {
  const TweenCore* c = core();
  return c ? c->position : 0;
}

Tween Tween::DelayedCall(float delay, std::function<void()> fn) {
  return TweenManager::Instance().DelayedCall(delay, std::move(fn));
}

}  // namespace ws
