#pragma once
// Paint laid over paint with straight (not premultiplied) alpha, as the log
// shader reads the paint texture: colour where alpha covers, bare wood where it
// is 0. A layer of alpha 0 leaves the texel exactly as it was.
#include "engine/Math.h"

namespace ws::PaintBlend {

inline Color32 LayOver(const Color& src, Color32 dst) {
  if (!(src.a > 0)) return dst;
  // Opaque paint hides the texel: the sums below come to src's own colour, whatever dst held.
  if (src.a >= 1) return ToColor32(Color(Vector3(src), 1));
  const Color d = ToColor(dst);
  const float sa = glm::min(src.a, 1.0f);
  const float keep = d.a * (1 - sa);
  const float a = sa + keep;
  const Vector3 rgb = (Vector3(src) * sa + Vector3(d) * keep) / a;
  return ToColor32(Color(rgb, a));
}

}  // namespace ws::PaintBlend
