#pragma once
// A curve of keys with tangents, evaluated piecewise as cubic Hermite
// segments; before the first and after the last key it holds the end value.
#include <initializer_list>
#include <vector>

namespace ws {

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes (value per unit of time) arriving at and leaving the key. An
  // infinite slope makes the segment a step that holds the earlier value.
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // Keys in ascending time; AddKey keeps them so, direct edits must too.
  std::vector<Keyframe> keys;

  // A straight line through (t0, v0) and (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // A smooth S from (t0, v0) to (t1, v1) with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // Value v from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float v);

  // The curve at `time`: 0 with no key, the key's value with one.
  float Evaluate(float time) const;
  // Inserts a key in time order; returns its index, or -1 when a key already
  // sits at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{.time = time, .value = value}); }
  int length() const { return static_cast<int>(keys.size()); }
};

}  // namespace ws
