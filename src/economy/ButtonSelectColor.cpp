/*
 * Draws a paint button's swatch as a flat tint or as a gradient strip, each call replacing the
 * previous look.
 */
#include "economy/ButtonSelectColor.h"

#include <vector>

namespace ws {

void ButtonSelectColor::SetColor(Color rgba) {
  if (!gradientImage) return;
  gradientImage->sprite = {};
  gradientImage->color = rgba;
}

void ButtonSelectColor::SetGradient(const Gradient& gradient) {
  if (!gradientImage) return;
  constexpr int kWidth = 64;
  if (!strip_) strip_ = std::make_shared<Texture2D>(kWidth, 1);
  std::vector<Color> texels(kWidth);
  // Samples texel centres: x = 0 reads 0.5 / 64, x = 63 reads 63.5 / 64.
  for (int x = 0; x < kWidth; ++x) texels[x] = gradient.Evaluate((x + 0.5f) / kWidth);
  strip_->SetPixels(texels);
  strip_->Apply();
  gradientImage->sprite = Sprite::Create(strip_);
  // White keeps an earlier SetColor from tinting the strip.
  gradientImage->color = {1, 1, 1, 1};
}

}  // namespace ws
