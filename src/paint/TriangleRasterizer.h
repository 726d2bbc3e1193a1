#pragma once
// Which texel centres a triangle covers, decided in integer sub-texel units so
// that triangles sharing an edge never both take (or both miss) a texel on it:
// a centre exactly on an edge belongs to the triangle for which the edge is a
// left or bottom one. Either winding is drawn. Pure and allocation-free.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Math.h"

namespace ws {

class TriangleRasterizer {
 public:
  // Sub-texel steps per texel the corners are snapped to.
  static constexpr int64_t kSubTexel = 256;

  // `a`, `b`, `c` in texel units (texel (i, j) spans [i, i + 1) x [j, j + 1));
  // calls visit(x, y, wa, wb, wc) for each covered texel inside width x height,
  // with the barycentric weights of the three corners at the texel centre.
  template <class Visit>
  static void Rasterize(Vector2 a, Vector2 b, Vector2 c, int width, int height, Visit&& visit) {
    const Fixed pa = Snap(a), pb = Snap(b), pc = Snap(c);
    const int64_t area = Edge(pa, pb, pc);
    if (area == 0) return;
    // Counter-clockwise from here on; `swapped` sends the weights back to b and c.
    const bool swapped = area < 0;
    const Fixed& q0 = pa;
    const Fixed& q1 = swapped ? pc : pb;
    const Fixed& q2 = swapped ? pb : pc;
    const int64_t total = swapped ? -area : area;
    const bool top01 = TopLeft(q0, q1), top12 = TopLeft(q1, q2), top20 = TopLeft(q2, q0);

    const int64_t minX = std::min({q0.x, q1.x, q2.x}), maxX = std::max({q0.x, q1.x, q2.x});
    const int64_t minY = std::min({q0.y, q1.y, q2.y}), maxY = std::max({q0.y, q1.y, q2.y});
    const int x0 = static_cast<int>(std::max<int64_t>(0, FirstCentre(minX)));
    const int x1 = static_cast<int>(std::min<int64_t>(width - 1, LastCentre(maxX)));
    const int y0 = static_cast<int>(std::max<int64_t>(0, FirstCentre(minY)));
    const int y1 = static_cast<int>(std::min<int64_t>(height - 1, LastCentre(maxY)));
    const double inv = 1.0 / static_cast<double>(total);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Fixed p{x * kSubTexel + kSubTexel / 2, y * kSubTexel + kSubTexel / 2};
        const int64_t e12 = Edge(q1, q2, p), e20 = Edge(q2, q0, p), e01 = Edge(q0, q1, p);
        if (!Inside(e12, top12) || !Inside(e20, top20) || !Inside(e01, top01)) continue;
        const auto w0 = static_cast<float>(static_cast<double>(e12) * inv);
        const auto w1 = static_cast<float>(static_cast<double>(e20) * inv);
        const auto w2 = static_cast<float>(static_cast<double>(e01) * inv);
        if (swapped)
          visit(x, y, w0, w2, w1);
        else
          visit(x, y, w0, w1, w2);
      }
    }
  }

 private:
  struct Fixed {
    int64_t x, y;
  };
  // Far-off corners are held at a million texels, where products still fit in 64 bits.
  static Fixed Snap(Vector2 v) {
    const auto s = [](float f) {
      const double d = std::isfinite(f) ? std::clamp(static_cast<double>(f), -1e6, 1e6) : 0.0;
      return static_cast<int64_t>(std::llround(d * static_cast<double>(kSubTexel)));
    };
    return {s(v.x), s(v.y)};
  }
  static int64_t Edge(const Fixed& a, const Fixed& b, const Fixed& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  }
  // Walked in opposite directions by the two triangles of a shared edge, so exactly one takes it.
  static bool TopLeft(const Fixed& a, const Fixed& b) { return b.y < a.y || (b.y == a.y && b.x > a.x); }
  static bool Inside(int64_t e, bool topLeft) { return e > 0 || (e == 0 && topLeft); }
  // Index of the first / last texel whose centre lies at or after / before `v`.
  static int64_t FirstCentre(int64_t v) { return FloorDiv(v - kSubTexel / 2 + kSubTexel - 1, kSubTexel); }
  static int64_t LastCentre(int64_t v) { return FloorDiv(v - kSubTexel / 2, kSubTexel); }
  static int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
};

}  // namespace ws
