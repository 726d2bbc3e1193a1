/*
 * Draws anti-aliased vector shapes into a float canvas and hands the result over as a texture. The
 * shape calls build rings of points and pass them through Fill to Rasterise, which measures how
 * far a texel is covered and blends the colour over what is there. Later calls land on top, so
 * borders have to be drawn before fills. The canvas holds premultiplied colour; GetPixel and
 * ToTexture return straight alpha. Rasterise works in scratch buffers of the object, so one
 * painter cannot run two fills at once.
 */
#include "content/art/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace ws {

namespace {
constexpr int kSubScanlines = 16;

// Aims at sides 1.5 texels long, within 8 to 256 of them. A full circle of radius 20 is 125.7 long
// and gets 84; a quarter turn of radius 4 needs 5 and gets 8.
int SegmentsFor(float radius, float sweepDeg) {
  const float length = std::fabs(sweepDeg) * kDeg2Rad * radius;
  return std::clamp(static_cast<int>(std::ceil(length / 1.5f)), 8, 256);
}
}  // namespace

// The buffers are sized from width_ and height_, so those must stay declared first. Rasterise
// clears coverage one entry past the last texel it paints, hence the spare slots.
IconPainter::IconPainter(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      premultiplied_(static_cast<size_t>(width_) * height_, Color(0)), rowCoverage_(width_ + 2, 0.0f) {}

void IconPainter::Clear(const Color& color) {
  const Color p(Vector3(color) * color.a, color.a);
  std::fill(premultiplied_.begin(), premultiplied_.end(), p);
}

void IconPainter::Fill(std::span<const Path> rings, const Color& color, FillRule rule) {
  Rasterise(rings, rule, nullptr, color);
}

void IconPainter::Fill(std::span<const Path> rings, const Paint& paint, FillRule rule) {
  Rasterise(rings, rule, &paint, Color(1));
}

void IconPainter::FillPolygon(std::span<const Vector2> points, const Color& color) {
  const Path ring(points.begin(), points.end());
  Fill(std::span(&ring, 1), color);
}

void IconPainter::FillCircle(Vector2 centre, float radius, const Color& color) {
  const Path ring = Circle(centre, radius);
  Fill(std::span(&ring, 1), color);
}

void IconPainter::FillRoundedRect(Vector2 min, Vector2 max, float radius, const Color& color) {
  const Path ring = RoundedRect(min, max, radius);
  Fill(std::span(&ring, 1), color);
}

// The pieces go down in a single Fill, so a translucent colour is laid on once even where quads
// and discs overlap.
void IconPainter::Stroke(std::span<const Vector2> points, float width, const Color& color, bool closed) {
  const auto pieces = StrokePieces(points, width, closed);
  Fill(pieces, color);
}

// Rings of opposite winding would cancel under NonZero, so copies are turned counter-clockwise
// first; a ring meant as a hole is therefore filled too. The border goes first, because it also
// covers the inside of the edge.
void IconPainter::FillOutlined(std::span<const Path> rings, const Paint& paint, float outline, const Color& ink) {
  std::vector<Path> solid(rings.begin(), rings.end());
  for (auto& r : solid) MakeCounterClockwise(r);
  if (outline > 0) {
    std::vector<Path> border = solid;
    for (const auto& r : solid) {
      // A stroke is centred on the edge, hence twice the outline: 3 texels of ink need a stroke of
      // 6, whose inner 3 vanish under an opaque fill.
      auto pieces = StrokePieces(r, 2 * outline, true);
      border.insert(border.end(), pieces.begin(), pieces.end());
    }
    Fill(border, ink);
  }
  Fill(solid, paint);
}

void IconPainter::FillOutlined(std::span<const Path> rings, const Color& color, float outline, const Color& ink) {
  const Paint paint = [color](Vector2) { return color; };
  FillOutlined(rings, paint, outline, ink);
}

void IconPainter::StrokeOutlined(std::span<const Vector2> points, float width, const Color& color, float outline,
                                 const Color& ink, bool closed) {
  Stroke(points, width + 2 * outline, ink, closed);
  Stroke(points, width, color, closed);
}

Color IconPainter::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0);
  const Color p = premultiplied_[static_cast<size_t>(y) * width_ + x];
  return p.a > 1e-6f ? Color(Vector3(p) / p.a, p.a) : Color(0);
}

Texture2D IconPainter::ToTexture(std::string name) const {
  Texture2D t(width_, height_);
  auto px = t.MutablePixels();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) px[static_cast<size_t>(y) * width_ + x] = ToColor32(GetPixel(x, y));
  t.name = std::move(name);
  t.wrapMode = TextureWrapMode::Clamp;
  t.Apply();
  return t;
}

IconPainter::Path IconPainter::Circle(Vector2 centre, float radius, int segments) {
  if (segments <= 0) segments = SegmentsFor(radius, 360);
  Path p;
  p.reserve(static_cast<size_t>(segments));
  // Stops one step short of the full turn, since rings close from the last point to the first.
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    p.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
  }
  return p;
}

IconPainter::Path IconPainter::Arc(Vector2 centre, float radius, float fromDeg, float toDeg, int segments) {
  if (segments <= 0) segments = SegmentsFor(radius, toDeg - fromDeg);
  Path p;
  // Both ends are included, giving segments + 1 points, so RoundedRect can join its arcs by
  // straight sides. If toDeg is below fromDeg, the points run clockwise.
  for (int i = 0; i <= segments; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments)) * kDeg2Rad;
    p.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
  }
  return p;
}

IconPainter::Path IconPainter::RoundedRect(Vector2 min, Vector2 max, float radius) {
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
  if (radius <= 0) return {min, {max.x, min.y}, max, {min.x, max.y}};
  Path p;
  const Vector2 corners[4] = {{max.x - radius, min.y + radius},
                              {max.x - radius, max.y - radius},
                              {min.x + radius, max.y - radius},
                              {min.x + radius, min.y + radius}};
  const float starts[4] = {-90, 0, 90, 180};
  for (int c = 0; c < 4; ++c) {
    Path arc = Arc(corners[c], radius, starts[c], starts[c] + 90);
    p.insert(p.end(), arc.begin(), arc.end());
  }
  return p;
}

std::vector<IconPainter::Path> IconPainter::StrokePieces(std::span<const Vector2> points, float width, bool closed) {
  std::vector<Path> pieces;
  const float h = 0.5f * width;
  const size_t n = points.size();
  if (n == 0 || h <= 0) return pieces;
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Vector2 a = points[i], b = points[(i + 1) % n];
    const Vector2 d = b - a;
    const float len = glm::length(d);
    // Repeated points give no direction for a quad; the joint disc below still covers the spot, so
    // a single point becomes a dot.
    if (len < 1e-6f) continue;
    const Vector2 nrm = Vector2(-d.y, d.x) / len * h;
    Path quad = {a - nrm, b - nrm, b + nrm, a + nrm};
    // Quads and discs share one winding, so overlaps add up under NonZero instead of cancelling
    // into holes.
    MakeCounterClockwise(quad);
    pieces.push_back(std::move(quad));
  }
  // Round joints; small discs need few sides.
  const int sides = std::clamp(static_cast<int>(std::ceil(2 * kPi * h / 1.5f)), 8, 48);
  for (size_t i = 0; i < n; ++i) pieces.push_back(Circle(points[i], h, sides));
  return pieces;
}

// Shoelace sum, positive for counter-clockwise rings with y up: the unit square gives 1, its
// reverse -1 and an empty ring 0.
float IconPainter::SignedArea(std::span<const Vector2> ring) {
  double a = 0;
  for (size_t i = 0, n = ring.size(); i < n; ++i) {
    const Vector2 p = ring[i], q = ring[(i + 1) % n];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return static_cast<float>(0.5 * a);
}

void IconPainter::MakeCounterClockwise(Path& ring) {
  if (SignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
}

// For a texel row, finds where edges cross the sample rows, adds up the covered widths between
// crossings, then blends by that sum. A paint is asked once per touched texel, at its centre.
void IconPainter::Rasterise(std::span<const Path> rings, FillRule rule, const Paint* paint, const Color& color) {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const auto& r : rings)
    for (const auto& p : r) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;  // a broken shape draws nothing
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  if (minX > maxX) return;
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX)));
  if (y0 > y1 || x0 > x1) return;
  const float w = 1.0f / kSubScanlines;
  for (int y = y0; y <= y1; ++y) {
    std::fill(rowCoverage_.begin() + x0, rowCoverage_.begin() + x1 + 2, 0.0f);
    for (int s = 0; s < kSubScanlines; ++s) {
      const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * w;
      crossings_.clear();
      for (const auto& r : rings) {
        const size_t n = r.size();
        if (n < 3) continue;
        for (size_t i = 0; i < n; ++i) {
          const Vector2 a = r[i], b = r[(i + 1) % n];
          if (a.y == b.y) continue;
          const bool up = a.y < b.y;
          const float lo = up ? a.y : b.y, hi = up ? b.y : a.y;
          // The half-open range counts a vertex once where the outline carries on up or down
          // through it; counting it twice would upset the winding and spill the fill along the
          // row.
          if (sy < lo || sy >= hi) continue;
          const float x = a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y);
          crossings_.push_back({x, up ? 1 : -1});
        }
      }
      if (crossings_.size() < 2) continue;
      std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
      int winding = 0;
      // The winding holds from one crossing to the next. Two nested rings of the same direction
      // give 1, 2, 1, 0: NonZero fills straight across, EvenOdd leaves the middle open.
      for (size_t i = 0; i + 1 < crossings_.size(); ++i) {
        winding += crossings_[i].dir;
        const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
        if (!inside) continue;
        const float xa = std::clamp(crossings_[i].x, 0.0f, static_cast<float>(width_));
        const float xb = std::clamp(crossings_[i + 1].x, 0.0f, static_cast<float>(width_));
        if (xb <= xa) continue;
        const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
        if (ia == ib) {
          rowCoverage_[static_cast<size_t>(ia)] += (xb - xa) * w;
          continue;
        }
        // Spreads a span over its texels: 2.25 to 4.5 gives texel 2 three quarters of a sample
        // row, texel 3 a whole one and texel 4 half.
        rowCoverage_[static_cast<size_t>(ia)] += (static_cast<float>(ia + 1) - xa) * w;
        for (int k = ia + 1; k < ib; ++k) rowCoverage_[static_cast<size_t>(k)] += w;
        // A span clamped to the right border ends at ib == width_, which is no texel.
        if (ib < width_) rowCoverage_[static_cast<size_t>(ib)] += (xb - static_cast<float>(ib)) * w;
      }
    }
    for (int x = x0; x <= x1; ++x) {
      const float cover = std::min(1.0f, rowCoverage_[static_cast<size_t>(x)]);
      if (cover <= 0) continue;
      const Color c = paint ? (*paint)(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) : color;
      const float a = std::clamp(c.a, 0.0f, 1.0f) * cover;
      Color& d = premultiplied_[static_cast<size_t>(y) * width_ + x];
      // Premultiplied "over": white at coverage 0.25 on opaque black gives 0.25 grey and alpha
      // stays 1.
      d = Color(glm::clamp(Vector3(c), 0.0f, 1.0f) * a, a) + d * (1 - a);
    }
  }
}

}  // namespace ws
