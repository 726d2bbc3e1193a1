/*
 * Builds keyframe curves and samples them. The constructor and AddKey keep the keys in time order,
 * which the binary search in Evaluate relies on, and the factories choose tangents so that one
 * cubic formula yields lines, S-curves and holds.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace ws {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {
  // Stable, so keys sharing a time keep their listed order; between the curve's ends the last of
  // them supplies the value at that time, giving a jump.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero in the slope, so the curve collapses to one key and v1 is
  // dropped.
  if (t0 == t1) return AnimationCurve{{.time = t0, .value = v0}};
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{{.time = t0, .value = v0}};
  return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  if (t0 == t1) return AnimationCurve{{.time = t0, .value = v}};
  return AnimationCurve{{t0, v, 0, 0}, {t1, v, 0, 0}};
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == key.time) return -1;
  it = keys.insert(it, key);
  return static_cast<int>(it - keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // NaN fails every comparison, so the search below would return the end iterator and read past
  // the keys.
  if (std::isnan(time)) return keys.front().value;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The segment [k0, k1] holding `time`.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  // Tangents are per unit of time, hence the factor dt in the sum. EaseInOut(0, 0, 2, 10) at 0.5
  // has s = 0.25 and h01 = 0.15625, giving 1.5625.
  const float s = (time - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace ws
