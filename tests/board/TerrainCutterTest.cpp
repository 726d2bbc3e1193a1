/*
 * Checks the cutting tool from its outline to the material it removes, on a fresh board wherever a
 * board is needed. A stroke or a point is first turned into a polygon; bounds and block overlap
 * are then asked about that stroke, so BuildVertices has to come before them. Clip takes its point
 * directly and reports whether the board changed.
 */
#include "board/TerrainCutter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"

namespace ws {
namespace {

Vector2 At(IntPoint p) { return PolygonExtension::ToVector2(p); }

TEST(TerrainCutter, ACapsuleRunsClockwiseFromTheRearHalfCircleToTheFront) {
  test::BoardFixture f;
  f.cutter.BuildVertices({5, 5}, {9, 5});
  ASSERT_EQ(f.cutter.vertices.size(), 12u);
  EXPECT_FALSE(f.cutter.isSinglePoint);
  // From the stroke's right side (-y for a stroke along +x) round the back to its left.
  EXPECT_NEAR(At(f.cutter.vertices[0]).x, 5, 1e-5);
  EXPECT_NEAR(At(f.cutter.vertices[0]).y, 4.4f, 1e-5);
  EXPECT_NEAR(At(f.cutter.vertices[5]).y, 5.6f, 1e-5);
  EXPECT_NEAR(At(f.cutter.vertices[6]).x, 9, 1e-5);
  EXPECT_NEAR(At(f.cutter.vertices[6]).y, 5.6f, 1e-5);
  EXPECT_NEAR(At(f.cutter.vertices[11]).y, 4.4f, 1e-5);
  EXPECT_LT(test::SignedArea2(f.cutter.vertices), 0);
  const ClipBounds b = f.cutter.GetBounds();
  EXPECT_EQ(b.lowerPoint, Vector2(4.4f, 4.4f));
  EXPECT_EQ(b.upperPoint, Vector2(9.6f, 5.6f));
}

TEST(TerrainCutter, TheLineThroughAStrokeHasAUnitNormal) {
  // The step (3, 4) has length 5, so the normal is (-4, 3) / 5 = (-0.8, 0.6), and c is 0.8 - 0.6 =
  // 0.2.
  const auto line = TerrainCutter::TouchLineOverlapCheck::From({1, 1}, {4, 5});
  EXPECT_NEAR(line.a, -0.8f, 1e-6);
  EXPECT_NEAR(line.b, 0.6f, 1e-6);
  EXPECT_NEAR(line.a * 1 + line.b * 1 + line.c, 0, 1e-6);
  EXPECT_NEAR(line.a * 4 + line.b * 5 + line.c, 0, 1e-6);
  EXPECT_NEAR(line.angle, std::atan2(4.0f, 3.0f) * 57.29578f, 1e-4);
  // d.x / d.y > 0: phi = -angle.
  EXPECT_NEAR(line.dividend, std::abs(std::cos((-line.angle + 45) * kDeg2Rad) * (5.0f / 7.0f)), 1e-6);
}

// A yes may be wrong but a no may not, or a block would keep material the tool passed through.
// Positions are block centres: 7.5 with side 3 spans 6 to 9.
TEST(TerrainCutter, OverlapTestsAreConservative) {
  test::BoardFixture f;
  f.cutter.BuildVertices({5, 5}, {9, 5});
  EXPECT_TRUE(f.cutter.CheckBlockOverlapping({7.5f, 4.5f}, 3));
  EXPECT_TRUE(f.cutter.CheckBlockOverlapping({28.5f, 4.5f}, 3)) << "the whole line, beyond the stroke's end";
  EXPECT_FALSE(f.cutter.CheckBlockOverlapping({7.5f, 13.5f}, 3));
  f.cutter.BuildVertices(Vector2(15, 15));
  EXPECT_TRUE(f.cutter.isSinglePoint);
  EXPECT_EQ(f.cutter.vertices.size(), 10u);
  EXPECT_TRUE(f.cutter.CheckBlockOverlapping({16.5f, 16.5f}, 3));
  EXPECT_TRUE(f.cutter.CheckBlockOverlapping({13.5f, 13.5f}, 3));
  EXPECT_FALSE(f.cutter.CheckBlockOverlapping({19.5f, 19.5f}, 3));
}

TEST(TerrainCutter, ClipCutsACircleOutOfItsTerrain) {
  test::BoardFixture f;
  f.cutter.radius = 0.6f;
  const double before = test::MaterialArea(f.terrain.blocks());
  EXPECT_TRUE(f.cutter.Clip({14, 14}));
  // The ten-sided cutter of radius 0.6 covers about 1.058; a true circle's 1.131 would miss the
  // 0.05 tolerance.
  EXPECT_NEAR(test::MaterialArea(f.terrain.blocks()), before - 10 * 0.6 * 0.6 * std::sin(2 * kPi / 10) / 2 * 1, 0.05);
  EXPECT_FALSE(f.cutter.Clip({14, 14})) << "nothing new the second time";
}

TEST(TerrainCutter, RadiusFollowsTheDiameterOnceStarted) {
  test::BoardFixture f;
  f.cutter.diameter = 2;
  f.clock.Advance(1.0 / 60.0);
  f.scene.Step(1.0f / 60.0f);
  EXPECT_EQ(f.cutter.radius, 1.0f);
}

}  // namespace
}  // namespace ws
