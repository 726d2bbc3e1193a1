/*
 * Reads a start value through the getter in Startup, then writes each blended value through the
 * setter in ApplyCycle. Startup must come first, because ApplyCycle blends between the two ends it
 * stores.
 */
#pragma once
// A tween of one value through a getter and a setter.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/Math.h"
#include "engine/TweenCore.h"

namespace ws {

// The value kinds a tween can move.
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                     std::is_same_v<T, Vector4>;

template <TweenValue T>
class ValueTween : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), endValue_(endValue) {}

 protected:
  void Startup() override {
    from_ = getter_ ? getter_() : T{};
    // A relative tween takes endValue_ as an offset: from 2 with 3 it ends at 5.
    to_ = relative ? from_ + endValue_ : endValue_;
  }
  void ApplyCycle(float cycleTime, long long) override {
    const float cycle = CycleDuration();
    // A cycle of no length counts as complete, which also avoids dividing by zero.
    const float f = Eased(cycle > 0 ? cycleTime / cycle : 1.0f);
    if (setter_) setter_(from_ + (to_ - from_) * f);
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T endValue_;
  T from_{};
  T to_{};
};

}  // namespace ws
