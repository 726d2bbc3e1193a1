#pragma once
// Colour over [0, 1] from colour keys (RGB) and alpha keys, each blended
// linearly between its neighbours and held beyond the end keys.
#include <vector>

#include "engine/Math.h"

namespace ws {

struct GradientColorKey {
  Color color{1, 1, 1, 1};  // alpha ignored
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  // Keys in ascending time (SetKeys sorts them). No keys reads as white / opaque.
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  // Fixed: a point takes the value of the first key at or after it.
  GradientMode mode = GradientMode::Blend;

  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  // The colour at t (clamped to the keys' span).
  Color Evaluate(float t) const;
};

}  // namespace ws
