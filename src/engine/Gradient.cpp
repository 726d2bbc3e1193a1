/*
 * Evaluates colour and alpha as two independent tracks through one shared search and blend.
 * Evaluate skips an empty track, because Blend reads the front key unconditionally.
 */
#include "engine/Gradient.h"

#include <algorithm>
#include <cmath>

namespace ws {

namespace {
// Blends key values V of keys sorted by time; `get` reads a key's value.
template <class Key, class Get>
auto Blend(const std::vector<Key>& keys, float t, GradientMode mode, Get get) -> decltype(get(keys.front())) {
  if (t <= keys.front().time || std::isnan(t)) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // The two returns above leave t strictly inside the keys' span, so next is neither begin nor end
  // and next - 1 is valid.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  if (mode == GradientMode::Fixed) return get(b);
  const float span = b.time - a.time;
  // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
  const float f = span > 0 ? (t - a.time) / span : 1.0f;
  return get(a) + (get(b) - get(a)) * f;
}
}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  colorKeys = std::move(colors);
  alphaKeys = std::move(alphas);
  // Stability matters for keys sharing a time: the blend runs up to the first of them and
  // continues from the last, which makes a hard step.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
  Vector3 rgb(1.0f);
  float alpha = 1.0f;
  if (!colorKeys.empty())
    rgb = Blend(colorKeys, t, mode, [](const GradientColorKey& k) { return Vector3(k.color); });
  if (!alphaKeys.empty()) alpha = Blend(alphaKeys, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
  return Color(rgb, alpha);
}

}  // namespace ws
