#pragma once
// Paint laid over paint with straight (not premultiplied) alpha, as the log
// shader reads the paint texture: colour where alpha covers, bare wood where it
// is 0. A layer of alpha 0 leaves the texel exactly as it was.
#include <array>

#include "engine/Math.h"

namespace ws::PaintBlend {

// ToColor, from a table: the same floats without four divisions.
inline Color Unpack(Color32 c) {
  static const std::array<float, 256> kChannel = [] {
    std::array<float, 256> t{};
    for (int v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = static_cast<float>(v) / 255.0f;
    return t;
  }();
  return {kChannel[c.r], kChannel[c.g], kChannel[c.b], kChannel[c.a]};
}

inline Color32 LayOver(const Color& src, Color32 dst) {
  if (!(src.a > 0)) return dst;
  // Opaque paint hides the texel: the sums below come to src's own colour, whatever dst held.
  if (src.a >= 1) return ToColor32(Color(Vector3(src), 1));
  const Color d = Unpack(dst);
  const float sa = glm::min(src.a, 1.0f);
  const float keep = d.a * (1 - sa);
  const float a = sa + keep;
  const Vector3 rgb = (Vector3(src) * sa + Vector3(d) * keep) / a;
  return ToColor32(Color(rgb, a));
}

}  // namespace ws::PaintBlend
