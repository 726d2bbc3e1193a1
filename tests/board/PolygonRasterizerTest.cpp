// Polygons into texture coverage: exact inside, a share of the texel along an edge,
// overlaps joined whatever their winding.
#include <gtest/gtest.h>

#include <cmath>

#include "board/PolygonRasterizer.h"
#include "engine/Texture2D.h"

namespace ws {
namespace {

using Rings = std::vector<std::vector<Vector2>>;

std::vector<Vector2> Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

std::vector<Vector2> Reversed(std::vector<Vector2> ring) {
  std::reverse(ring.begin(), ring.end());
  return ring;
}

// Starts from a fresh 8 x 8 texture. Ring coordinates count in texels, so Box(2, 2, 6, 6) is
// texels 2 to 5 each way.
Texture2D Fill(const Rings& rings, Color32 colour = Color32(255, 255, 255, 255)) {
  Texture2D t(8, 8);
  PolygonRasterizer().Fill(rings, colour, t);
  return t;
}

TEST(PolygonRasterizer, CoversWhatLiesInsideAndAShareOfTheTexelsAnEdgeCrosses) {
  const Texture2D square = Fill({Box(2, 2, 6, 6)});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(square.GetPixel32(x, y).a, x >= 2 && x < 6 && y >= 2 && y < 6 ? 255 : 0) << x << "," << y;
  // Half a texel is 127.5 of 255 and rounds to 128; the corner has half of a half, 63.75, which
  // rounds to 64.
  const Texture2D half = Fill({Box(1.5f, 2.5f, 6, 6)});
  EXPECT_EQ(half.GetPixel32(1, 4).a, 128) << "an edge through the middle of a column";
  EXPECT_EQ(half.GetPixel32(3, 2).a, 128) << "an edge through the middle of a row";
  EXPECT_EQ(half.GetPixel32(1, 2).a, 64) << "a corner's quarter";
  // Along a slanted edge the shares add up to the area.
  const Texture2D triangle = Fill({{{0, 0}, {8, 0}, {0, 8}}});
  float area = 0;
  for (Color32 c : triangle.Pixels()) area += c.a / 255.0f;
  // 28 whole texels and 8 diagonal halves at 128 / 255 give about 32.02; the tolerance allows for
  // that rounding.
  EXPECT_NEAR(area, 32, 0.1f);
}

TEST(PolygonRasterizer, OverlappingPolygonsJoinWhicheverWayEachIsWound) {
  // Both cover the left half of column 1: joined it is half covered, not whole.
  const Rings same = {Box(1.5f, 0, 4, 8), Box(1.5f, 0, 3, 8)};
  // Adding shares ring by ring would make column 1 whole, and summing windings would cancel to
  // nothing where the opposite rings overlap, from 1.5 to 3.
  const Rings opposite = {Box(1.5f, 0, 4, 8), Reversed(Box(1.5f, 0, 3, 8))};
  EXPECT_EQ(Fill(same).GetPixel32(1, 4).a, 128);
  EXPECT_EQ(Fill(opposite).GetPixel32(1, 4).a, 128);
  EXPECT_EQ(Fill(opposite).GetPixel32(2, 4).a, 255) << "a ring wound the other way is no hole";
  EXPECT_EQ(Fill({Reversed(Box(2, 2, 6, 6))}).GetPixel32(3, 3).a, 255);
}

TEST(PolygonRasterizer, KeepsTheColourEverywhereAndSkipsRingsItCannotFill) {
  // Only the first ring can be filled. The others run over texels outside it, so if one left any
  // coverage the count below would exceed 4.
  const Texture2D t = Fill({Box(2, 2, 4, 4), {{1, 1}, {5, 5}}, {{0, 0}, {NAN, 3}, {3, 3}}, {{0, 0}, {4, 4}, {8, 8}}},
                           Color32(200, 40, 10, 255));
  EXPECT_EQ(t.GetPixel32(0, 7), Color32(200, 40, 10, 0)) << "uncovered: the colour, transparent";
  EXPECT_EQ(t.GetPixel32(2, 2), Color32(200, 40, 10, 255));
  int covered = 0;
  for (Color32 c : t.Pixels()) covered += c.a > 0;
  EXPECT_EQ(covered, 4) << "a two-point ring, a ring with NaN and a ring without area add nothing";
}

}  // namespace
}  // namespace ws
