#pragma once
// Paint laid over paint with straight (not premultiplied) alpha, as the log
// shader reads the paint texture: colour where alpha covers, bare wood where it
// is 0. A layer of alpha 0 leaves the texel exactly as it was.
#include <array>

#include "engine/Math.h"
#include "paint/TexelLanes.h"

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

// LayOver on four texels at once, lane for lane the same bytes: `src` as colour lanes,
// `dst` and the result packed. Texels the paint leaves or hides skip the division.
inline TexelLanes::U4 LayOver(const TexelLanes::Color4& src, TexelLanes::U4 dst) {
  using namespace TexelLanes;
  const I4 leaves = ~(src.a > Splat(0.0f));
  if (All(leaves)) return dst;
  const I4 hides = src.a >= Splat(1.0f);
  const F4 one = Splat(1.0f);
  if (All(leaves | hides)) return Select(leaves, dst, Pack({src.r, src.g, src.b, one}));
  const Color4 d = TexelLanes::Unpack(dst);
  const F4 sa = Min(src.a, one);
  const F4 keep = d.a * (one - sa);
  const F4 a = sa + keep;
  Color4 laid{src.r * sa + d.r * keep, src.g * sa + d.g * keep, src.b * sa + d.b * keep, a};
  // Over opaque paint the alphas mostly add up to 1 exactly, and x / 1 is x.
  if (!All(a == one)) laid = {laid.r / a, laid.g / a, laid.b / a, a};
  // Hidden texels take the paint's own colour, packed with the rest.
  if (!None(hides)) laid = {Select(hides, src.r, laid.r), Select(hides, src.g, laid.g), Select(hides, src.b, laid.b),
                            Select(hides, one, laid.a)};
  return Select(leaves, dst, Pack(laid));
}

}  // namespace ws::PaintBlend
