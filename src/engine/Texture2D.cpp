/*
 * Edits an image held as one row-major array, where texel (x, y) sits at index y * width_ + x.
 * Single writes, bulk writes and copies from the active render target change that array without
 * calling MarkChanged(), so Apply() has to follow them; LoadImage marks the change itself.
 */
#include "engine/Texture2D.h"

#include <algorithm>
#include <cassert>

#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "engine/RenderTexture.h"

namespace ws {

Texture2D::Texture2D(int w, int h) { Allocate(w, h, {0, 0, 0, 0}); }

void Texture2D::Reinitialize(int w, int h) { Allocate(w, h, {0, 0, 0, 0}); }

void Texture2D::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, ToColor32(c)); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  assert(colors.size() == pixels_.size() && "SetPixels needs width * height colours");
  // With asserts compiled out, a span of the wrong size writes just the shared prefix, and any
  // texels past it keep their old values.
  const size_t n = std::min(colors.size(), pixels_.size());
  for (size_t i = 0; i < n; ++i) pixels_[i] = ToColor32(colors[i]);
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
  assert(colors.size() == pixels_.size() && "SetPixels32 needs width * height colours");
  std::copy_n(colors.begin(), std::min(colors.size(), pixels_.size()), pixels_.begin());
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i) out[i] = ToColor(pixels_[i]);
  return out;
}

void Texture2D::ReadPixels(RectInt source, int destX, int destY) {
  const RenderTexture* src = RenderTexture::active;
  if (src == nullptr) {
    log::warn("ReadPixels with no active render target");
    return;
  }
  // Clip the rectangle against both images.
  int sx = source.x, sy = source.y, dx = destX, dy = destY;
  int w = source.width, h = source.height;
  // Cutting a negative edge shifts the other image's origin by the same amount, so the remaining
  // texels still land where they would have. For example, source.x = -3, width 10 and destX = 2
  // become sx = 0, w = 7 and dx = 5.
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  w = std::min({w, src->width() - sx, width_ - dx});
  h = std::min({h, src->height() - sy, height_ - dy});
  if (w <= 0 || h <= 0) return;
  const auto in = src->Pixels();
  for (int row = 0; row < h; ++row) {
    const auto* from = in.data() + static_cast<size_t>(sy + row) * src->width() + sx;
    std::copy_n(from, w, pixels_.data() + static_cast<size_t>(dy + row) * width_ + dx);
  }
}

bool Texture2D::LoadImage(std::span<const uint8_t> png) {
  PngImage image = PngCodec::Decode(png);
  // Checked before any member is assigned, so a failed decode leaves size and texels untouched.
  if (image.empty()) return false;
  width_ = image.width;
  height_ = image.height;
  pixels_ = std::move(image.pixels);
  MarkChanged();
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return PngCodec::Encode(width_, height_, pixels_); }

}  // namespace ws
