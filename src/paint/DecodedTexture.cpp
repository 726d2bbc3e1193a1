#include "paint/DecodedTexture.h"

#include <algorithm>
#include <cmath>

#include "paint/PaintBlend.h"

namespace ws {

void DecodedTexture::Use(const Texture& texture) {
  const size_t count = texture.Pixels().size();
  if (texture_ == &texture && version_ == texture.Version() && texels_.size() == count) return;
  texture_ = &texture;
  version_ = texture.Version();
  texels_.resize(count);
  std::transform(texture.Pixels().begin(), texture.Pixels().end(), texels_.begin(), PaintBlend::Unpack);
}

Color DecodedTexture::Sample(float u, float v) const {
  if (texels_.empty() || !std::isfinite(u) || !std::isfinite(v)) return {0, 0, 0, 0};
  const auto width = static_cast<float>(texture_->width()), height = static_cast<float>(texture_->height());
  if (texture_->filterMode != FilterMode::Bilinear) {
    const auto toInt = [](float f) { return static_cast<int>(std::clamp(std::floor(f), -1e8f, 1e8f)); };
    return At(toInt(u * width), toInt(v * height));
  }
  const float fx = u * width - 0.5f;
  const float fy = v * height - 0.5f;
  const float x0f = std::floor(fx), y0f = std::floor(fy);
  const float tx = fx - x0f, ty = fy - y0f;
  const auto toInt = [](float f) { return static_cast<int>(std::clamp(f, -1e8f, 1e8f)); };
  const int x0 = toInt(x0f), y0 = toInt(y0f);
  // Each coordinate wrapped once, not once for each of the four texels.
  const int w = texture_->width(), h = texture_->height();
  const size_t left = static_cast<size_t>(Wrap(x0, w)), right = static_cast<size_t>(Wrap(x0 + 1, w));
  const Color* bottom = Row(Wrap(y0, h));
  const Color* top = Row(Wrap(y0 + 1, h));
  return glm::mix(glm::mix(bottom[left], bottom[right], tx), glm::mix(top[left], top[right], tx), ty);
}

}  // namespace ws
