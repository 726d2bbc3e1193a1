#pragma once
// A texture's texels as the samplers read them (ToColor of each), converted
// once while the texture keeps its version, so a pass that samples it at
// every texel converts nothing. Sample gives what Texture::Sample gives, to
// the bit: the same arithmetic in the same order, through the texture's own
// filter and wrap modes.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"
#include "paint/TexelLanes.h"

namespace ws {

class DecodedTexture {
 public:
  // Converts `texture`'s texels unless they are the ones converted last (same texture, same version).
  void Use(const Texture& texture);

  Color Sample(float u, float v) const;
  // Sample at four points at once, lane k as Sample(u[k], v[k]) gives it, to the bit.
  TexelLanes::Color4 Sample(TexelLanes::F4 u, TexelLanes::F4 v) const;
  // Texel (x, y) after the wrap mode, as Texture::GetPixel.
  const Color& At(int x, int y) const {
    const int w = texture_->width(), h = texture_->height();
    return texels_[static_cast<size_t>(Wrap(y, h)) * static_cast<size_t>(w) + static_cast<size_t>(Wrap(x, w))];
  }
  // Row y (already inside the image), width() entries.
  const Color* Row(int y) const { return texels_.data() + static_cast<size_t>(y) * static_cast<size_t>(texture_->width()); }

 private:
  // Texture::WrapX and WrapY, inline.
  int Wrap(int i, int n) const {
    if (texture_->wrapMode == TextureWrapMode::Clamp) return i < 0 ? 0 : i >= n ? n - 1 : i;
    const int r = i % n;
    return r < 0 ? r + n : r;
  }

  const Texture* texture_ = nullptr;
  uint64_t version_ = 0;
  std::vector<Color> texels_;
};

}  // namespace ws
