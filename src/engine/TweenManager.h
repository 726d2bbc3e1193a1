#pragma once
// Owns and advances the tweens. One shared manager serves the game
// (Instance(), advanced by the Scene); tests may make their own. Tweens
// created, killed or added to sequences from callbacks during Update take
// effect safely: new tweens start in the next update, dead ones are removed
// after the pass.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "engine/TweenCore.h"
#include "engine/ValueTween.h"

namespace ws {

class Sequence;

class TweenManager {
 public:
  static TweenManager& Instance();

  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Advances every playing tween by `dt` (scaled) or `unscaledDt` seconds.
  void Update(float dt, float unscaledDt);

  template <TweenValue T>
  Tween To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    auto core = std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), endValue);
    core->duration = duration;
    return Tween(this, Add(std::move(core)));
  }
  Sequence CreateSequence();
  Tween DelayedCall(float delay, std::function<void()> fn);

  // False once the tween is killed or completed (WaitTween waits on this).
  bool IsAlive(unsigned id) const { return Find(id) != nullptr; }
  // The live tween of `id`, or nullptr.
  TweenCore* Find(unsigned id) const;
  void Kill(unsigned id, bool complete = false);
  void Complete(unsigned id);
  // Kills the free-standing tweens and sequences whose target is `target`;
  // returns how many.
  int KillTarget(const void* target, bool complete = false);
  void KillAll(bool complete = false);
  // Tweens alive, nested ones included.
  int AliveCount() const { return static_cast<int>(byId_.size()); }

  // The tween system's own: hands a free-standing tween to a sequence.
  std::unique_ptr<TweenCore> Adopt(unsigned id);
  unsigned Add(std::unique_ptr<TweenCore> core);

 private:
  void KillCore(TweenCore& core, bool complete);
  void RemoveDead();

  std::vector<std::unique_ptr<TweenCore>> active_;
  std::vector<std::unique_ptr<TweenCore>> pending_;
  std::unordered_map<unsigned, TweenCore*> byId_;
  unsigned nextId_ = 1;
  bool updating_ = false;
};

template <TweenValue T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                T endValue, float duration) {
  return TweenManager::Instance().To<T>(std::move(getter), std::move(setter), endValue, duration);
}

template <TweenValue T>
Tween Tween::To(T* value, std::type_identity_t<T> endValue, float duration) {
  Tween t = TweenManager::Instance().To<T>([value] { return *value; }, [value](T v) { *value = v; }, endValue, duration);
  t.SetTarget(value);
  return t;
}

}  // namespace ws
