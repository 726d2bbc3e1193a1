/*
 * Keeps a CPU image's size, change record and sampling. Marking a change gives a new version; a
 * partial one also stores its region, and ChangedSince merges the regions newer than the caller's
 * version into one box. Sampling turns coordinates into texel indices, which the wrap mode brings
 * inside the image.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>

namespace ws {

void Texture::Allocate(int w, int h, Color32 fill) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
  MarkChanged();
}

void Texture::MarkChanged() {
  version_ = NextVersion();
  // Raising this to the new version makes ChangedSince return nullopt for older copies, so they
  // need a whole update.
  knownFrom_ = version_;
  changeCount_ = 0;
}

void Texture::MarkChanged(const RectInt& region) {
  const int x0 = std::max(region.x, 0), x1 = std::min(region.x + region.width, width_);
  const int y0 = std::max(region.y, 0), y1 = std::min(region.y + region.height, height_);
  if (x0 >= x1 || y0 >= y1) return;
  version_ = NextVersion();
  if (changeCount_ == kRememberedChanges) {
    // The oldest change is forgotten: a copy made before it can no longer be brought up to date in part.
    knownFrom_ = changes_[0].version;
    // With versions 11 to 18 remembered, a ninth change drops 11: a copy made at 11 can still be
    // updated in part, one made at 10 cannot.
    std::move(changes_.begin() + 1, changes_.end(), changes_.begin());
    --changeCount_;
  }
  changes_[static_cast<size_t>(changeCount_++)] = {version_, {x0, y0, x1 - x0, y1 - y0}};
}

std::optional<RectInt> Texture::ChangedSince(uint64_t version) const {
  if (version == version_) return RectInt{};
  if (version < knownFrom_ || version > version_) return std::nullopt;
  // Starts inverted so the first region sets the bounds. {0,0,2,2} and {6,6,2,2} merge into
  // {0,0,8,8}, which includes unchanged texels.
  int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  for (int i = 0; i < changeCount_; ++i) {
    const Change& c = changes_[static_cast<size_t>(i)];
    if (c.version <= version) continue;
    x0 = std::min(x0, c.region.x);
    y0 = std::min(y0, c.region.y);
    x1 = std::max(x1, c.region.x + c.region.width);
    y1 = std::max(y1, c.region.y + c.region.height);
  }
  if (x0 >= x1 || y0 >= y1) return RectInt{};
  return RectInt{x0, y0, x1 - x0, y1 - y0};
}

static int WrapIndex(int i, int n, TextureWrapMode mode) {
  if (mode == TextureWrapMode::Clamp) return std::clamp(i, 0, n - 1);
  // The remainder keeps the sign of `i`: -1 % 4 is -1, which becomes 3.
  const int r = i % n;
  return r < 0 ? r + n : r;
}

int Texture::WrapX(int x) const { return WrapIndex(x, width_, wrapMode); }
int Texture::WrapY(int y) const { return WrapIndex(y, height_, wrapMode); }

Color32 Texture::GetPixel32(int x, int y) const {
  // An empty image has width 0, and WrapIndex needs at least 1 to divide or clamp by.
  if (pixels_.empty()) return {0, 0, 0, 0};
  return pixels_[static_cast<size_t>(WrapY(y)) * width_ + WrapX(x)];
}

Color Texture::GetPixelBilinear(float u, float v) const {
  if (pixels_.empty() || !std::isfinite(u) || !std::isfinite(v)) return {0, 0, 0, 0};
  // Texel centres sit at half steps: with width 4, u = 0.5 gives 1.5, an even blend of texels 1
  // and 2.
  const float fx = u * static_cast<float>(width_) - 0.5f;
  const float fy = v * static_cast<float>(height_) - 0.5f;
  const float x0f = std::floor(fx), y0f = std::floor(fy);
  const float tx = fx - x0f, ty = fy - y0f;
  // Far outside coordinates would overflow int; the wrap makes them equal anyway.
  const auto toInt = [](float f) { return static_cast<int>(std::clamp(f, -1e8f, 1e8f)); };
  const int x0 = toInt(x0f), y0 = toInt(y0f);
  const Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
  const Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
  return glm::mix(glm::mix(c00, c10, tx), glm::mix(c01, c11, tx), ty);
}

Color Texture::Sample(float u, float v) const {
  if (filterMode == FilterMode::Bilinear) return GetPixelBilinear(u, v);
  if (pixels_.empty() || !std::isfinite(u) || !std::isfinite(v)) return {0, 0, 0, 0};
  const auto toInt = [](float f) { return static_cast<int>(std::clamp(std::floor(f), -1e8f, 1e8f)); };
  // No half-texel shift here: with width 4, u = 0.5 picks texel 2.
  return GetPixel(toInt(u * static_cast<float>(width_)), toInt(v * static_cast<float>(height_)));
}

}  // namespace ws
