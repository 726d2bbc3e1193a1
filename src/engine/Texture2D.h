#pragma once
// A CPU RGBA8 image the game reads and writes texel by texel. Changes reach
// the screen after Apply().
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Texture.h"

namespace ws {

class Texture2D : public Texture {
 public:
  // A w x h image (at least 1 x 1) of transparent black.
  Texture2D(int w, int h);
  Texture2D(const Texture2D&) = default;
  Texture2D& operator=(const Texture2D&) = default;
  Texture2D(Texture2D&&) noexcept = default;
  Texture2D& operator=(Texture2D&&) noexcept = default;

  // Writes texel (x, y); coordinates outside the image are ignored.
  void SetPixel(int x, int y, const Color& c);
  void SetPixel32(int x, int y, Color32 c);
  // Replaces every texel; the span must hold width() * height() entries.
  void SetPixels(std::span<const Color> colors);
  void SetPixels32(std::span<const Color32> colors);
  std::vector<Color> GetPixels() const;
  // Makes the texels written since the last call visible to the renderer.
  void Apply() { MarkChanged(); }
  // Resizes to w x h, transparent black.
  void Reinitialize(int w, int h);

  // Copies `source` of the active render target to (destX, destY) of this
  // image; the part outside either image is skipped. Call Apply() after.
  void ReadPixels(RectInt source, int destX, int destY);

  // Replaces the image with a decoded PNG. A damaged file logs, leaves the
  // image as it was and returns false.
  bool LoadImage(std::span<const uint8_t> png);
  // The image as PNG bytes (empty when encoding fails).
  std::vector<uint8_t> EncodeToPNG() const;
};

}  // namespace ws
