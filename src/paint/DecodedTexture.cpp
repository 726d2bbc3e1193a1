#include "paint/DecodedTexture.h"

#include <algorithm>
#include <array>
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

TexelLanes::Color4 DecodedTexture::Sample(TexelLanes::F4 u, TexelLanes::F4 v) const {
  using namespace TexelLanes;
  const auto oneByOne = [&] {
    Color4 c;
    for (int k = 0; k < 4; ++k) {
      const Color s = Sample(u[k], v[k]);
      c.r[k] = s.r, c.g[k] = s.g, c.b[k] = s.b, c.a[k] = s.a;
    }
    return c;
  };
  if (texels_.empty() || texture_->filterMode != FilterMode::Bilinear) return oneByOne();
  const int w = texture_->width(), h = texture_->height();
  const F4 fx = u * Splat(static_cast<float>(w)) - Splat(0.5f);
  const F4 fy = v * Splat(static_cast<float>(h)) - Splat(0.5f);
  // Points far outside (or no number) go one by one: the lanes floor only where an int holds it.
  constexpr float kNear = 0x1p22f;
  if (!All((fx < Splat(kNear)) & (fx > Splat(-kNear)) & (fy < Splat(kNear)) & (fy > Splat(-kNear)))) return oneByOne();
  const auto floorOf = [](F4 f) {
    const F4 t = __builtin_convertvector(__builtin_convertvector(f, I4), F4);
    return t > f ? t - Splat(1.0f) : t;
  };
  const F4 x0f = floorOf(fx), y0f = floorOf(fy);
  const F4 tx = fx - x0f, ty = fy - y0f;
  const I4 x0 = __builtin_convertvector(x0f, I4), y0 = __builtin_convertvector(y0f, I4);
  // The four texels of each lane, wrapped as Sample wraps them (a clamp four lanes at once),
  // then channel by channel.
  I4 left = x0, right = x0 + 1, bottom = y0, top = y0 + 1;
  if (texture_->wrapMode == TextureWrapMode::Clamp) {
    const auto clamp = [](I4 i, int n) { return i < 0 ? I4{} : i >= n ? I4{} + (n - 1) : i; };
    left = clamp(left, w), right = clamp(right, w), bottom = clamp(bottom, h), top = clamp(top, h);
  } else {
    for (int k = 0; k < 4; ++k)
      left[k] = Wrap(left[k], w), right[k] = Wrap(right[k], w), bottom[k] = Wrap(bottom[k], h), top[k] = Wrap(top[k], h);
  }
  std::array<F4, 4> taps[4];  // bottom left, bottom right, top left, top right; a vector a lane
  for (size_t k = 0; k < 4; ++k) {
    const Color* lower = Row(bottom[k]);
    const Color* upper = Row(top[k]);
    taps[0][k] = Load(&lower[left[k]].r);
    taps[1][k] = Load(&lower[right[k]].r);
    taps[2][k] = Load(&upper[left[k]].r);
    taps[3][k] = Load(&upper[right[k]].r);
  }
  std::array<F4, 4> c[4];
  for (int i = 0; i < 4; ++i) c[i] = Transpose(taps[i][0], taps[i][1], taps[i][2], taps[i][3]);
  // glm::mix(a, b, t): a * (1 - t) + b * t, the bottom and top pairs first, then between them.
  const F4 keepX = Splat(1.0f) - tx, keepY = Splat(1.0f) - ty;
  std::array<F4, 4> out;
  for (size_t ch = 0; ch < 4; ++ch) {
    const F4 bottom = c[0][ch] * keepX + c[1][ch] * tx;
    const F4 top = c[2][ch] * keepX + c[3][ch] * tx;
    out[ch] = bottom * keepY + top * ty;
  }
  return {out[0], out[1], out[2], out[3]};
}

}  // namespace ws
