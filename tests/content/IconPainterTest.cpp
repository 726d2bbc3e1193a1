/*
 * Checks a polygon rasteriser by painting shapes whose coverage can be worked out by hand, then
 * reading texels back. Each test starts from fresh canvases and compares either single texels or
 * the summed alpha with exact geometry. The cases run from soft edges and area through fill rules,
 * outlines and strokes to input that must leave the canvas empty.
 */
#include "content/art/IconPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ws {
namespace {

using Path = IconPainter::Path;

// With one opaque fill on an empty canvas, alpha equals coverage, so this sum is the painted area
// in texels.
float AlphaSum(const IconPainter& p) {
  float sum = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) sum += p.GetPixel(x, y).a;
  return sum;
}

TEST(IconPainter, FilledSquareCoversItsTexelsWithSoftEdges) {
  IconPainter p(32, 32);
  const Path square = {{10.5f, 10.5f}, {20.5f, 10.5f}, {20.5f, 20.5f}, {10.5f, 20.5f}};
  p.FillPolygon(square, Color(1, 0, 0, 1));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Texel x spans x to x + 1, so an edge at 10.5 or 20.5 cuts texel 10 or 20 in half; corners
      // keep 0.5 * 0.5 = 0.25.
      const bool inX = x >= 11 && x <= 19, inY = y >= 11 && y <= 19;
      const bool edgeX = x == 10 || x == 20, edgeY = y == 10 || y == 20;
      float want = 0;
      if (inX && inY) want = 1;
      else if ((edgeX && inY) || (inX && edgeY)) want = 0.5f;
      else if (edgeX && edgeY) want = 0.25f;
      ASSERT_NEAR(p.GetPixel(x, y).a, want, 0.02f) << x << "," << y;
    }
  EXPECT_EQ(p.GetPixel(15, 15), Color(1, 0, 0, 1));
  // 81 full texels + 36 halves + 4 quarters = 100, the area of the 10 by 10 square.
  EXPECT_NEAR(AlphaSum(p), 100.0f, 0.1f);
}

TEST(IconPainter, CoverageMatchesAreaForRoundShapesAndBothWindings) {
  IconPainter ccw(64, 64), cw(64, 64);
  Path circle = IconPainter::Circle({32, 32}, 20, 256);
  ccw.FillPolygon(circle, Color(1));
  std::reverse(circle.begin(), circle.end());
  cw.FillPolygon(circle, Color(1));
  const float area = kPi * 400;
  EXPECT_NEAR(AlphaSum(ccw), area, area * 0.005f);
  EXPECT_NEAR(AlphaSum(cw), AlphaSum(ccw), 0.01f);
  IconPainter rr(64, 64);
  rr.FillRoundedRect({8, 8}, {56, 40}, 8, Color(1));
  // Each rounded corner loses r² - πr²/4, so four lose (4 - π) * 64, about 55 of 1536.
  EXPECT_NEAR(AlphaSum(rr), 48 * 32 - (4 - kPi) * 64, 2.0f);
}

TEST(IconPainter, FillRulesAndOutlines) {
  const Path outer = IconPainter::Circle({32, 32}, 24);
  Path inner = IconPainter::Circle({32, 32}, 10);
  {
    IconPainter p(64, 64);
    const Path rings[] = {outer, inner};  // same winding: even-odd makes the hole
    p.Fill(rings, Color(1), FillRule::EvenOdd);
    EXPECT_EQ(p.GetPixel(32, 32).a, 0.0f);
    EXPECT_EQ(p.GetPixel(32, 50).a, 1.0f);
  }
  {
    IconPainter p(64, 64);
    // Reversed, the inner ring cancels the outer one's winding to zero; unreversed, the centre
    // would count two and be filled.
    std::reverse(inner.begin(), inner.end());
    const Path rings[] = {outer, inner};  // opposite winding: non-zero makes the hole
    p.Fill(rings, Color(1), FillRule::NonZero);
    EXPECT_EQ(p.GetPixel(32, 32).a, 0.0f);
  }
  {
    // The outline sits outside the shape: ink just beyond the edge, fill inside.
    IconPainter p(64, 64);
    const Path square = {{20, 20}, {44, 20}, {44, 44}, {20, 44}};
    const Color ink(0, 0, 0, 1), fill(1, 1, 0, 1);
    p.FillOutlined(std::span(&square, 1), fill, 3, ink);
    EXPECT_EQ(p.GetPixel(32, 32), fill);
    EXPECT_EQ(p.GetPixel(20, 32), fill);
    // The 3 wide outline spans x 17 to 20, so texel 18 is pure ink and 15 stays empty.
    EXPECT_EQ(p.GetPixel(18, 32), ink);
    EXPECT_EQ(p.GetPixel(15, 32).a, 0.0f);
  }
}

TEST(IconPainter, StrokesAreRoundAndCompositeOver) {
  IconPainter p(64, 64);
  const std::vector<Vector2> line = {{10, 32}, {54, 32}};
  p.Stroke(line, 8, Color(0, 0, 1, 1));
  // Width 8 reaches 4 to either side, covering y 28 to 36 and, with the cap, x from 6.
  EXPECT_EQ(p.GetPixel(32, 32).a, 1.0f);
  EXPECT_EQ(p.GetPixel(32, 37).a, 0.0f);
  EXPECT_GT(p.GetPixel(7, 32).a, 0.9f);  // round cap beyond the end point
  EXPECT_EQ(p.GetPixel(7, 36).a, 0.0f);
  p.FillCircle({32, 32}, 6, Color(1, 0, 0, 0.5f));
  // Half red over opaque blue mixes to 0.5 each, while alpha stays 0.5 + 1 * 0.5 = 1.
  const Color c = p.GetPixel(32, 32);
  EXPECT_NEAR(c.a, 1.0f, 1e-5f);
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.b, 0.5f, 1e-5f);
}

TEST(IconPainter, BrokenShapesDrawNothing) {
  IconPainter p(16, 16);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  p.FillPolygon(std::vector<Vector2>{{1, 1}, {nan, 5}, {10, 10}}, Color(1));
  p.FillPolygon(std::vector<Vector2>{{1, 1}, {5, 5}}, Color(1));
  p.FillPolygon(std::vector<Vector2>{{-100, -100}, {-50, -100}, {-50, -50}}, Color(1));
  // The exact zero also catches a NaN leaking into the texels, since NaN equals nothing.
  EXPECT_EQ(AlphaSum(p), 0.0f);
}

}  // namespace
}  // namespace ws
