#include "board/RegionSearch.h"

#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace ws {
namespace {

TEST(RegionSearch, PolygonsPairOnAnEqualEdgeInEitherDirection) {
  const IntPolygon a = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  struct Case {
    const char* what;
    IntPolygon b;
    bool pair;
  };
  const Case cases[] = {
      {"the neighbour's edge runs the other way", {{2, 0}, {4, 0}, {4, 2}, {2, 2}}, true},
      {"the same edge in the same order", {{2, 0}, {2, 2}, {3, 1}}, true},
      {"the closing edge", {{5, 5}, {0, 2}, {0, 0}}, true},
      {"only a corner in common", {{2, 2}, {4, 2}, {4, 4}}, false},
      {"an edge along the same line but shifted", {{2, 1}, {4, 1}, {4, 3}, {2, 3}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RegionSearch::IsPolygonPair(a, c.b), c.pair) << c.what;
}

// A router's round: a closed channel cut around a square leaves the inside (holding the
// centre) on the board and frees the outside as one piece.
TEST(RegionSearch, AClosedChannelFreesTheOutsideAsOnePiece) {
  test::BoardFixture f;
  f.terrain.detachable = true;
  f.terrain.CalculateCenterBlockIndex({15, 15});
  const Vector2 corners[] = {{8, 9}, {22, 9}, {22, 21}, {8, 21}, {8, 9}};
  // Down onto the outline from above the board first, as the router comes in.
  f.Stroke({8, 33}, {8, 21});
  for (int side = 0; side < 4; ++side) {
    const Vector2 a = corners[side], b = corners[side + 1];
    for (int step = 0; step < 20; ++step)
      f.Stroke(a + (b - a) * (static_cast<float>(step) / 20), a + (b - a) * (static_cast<float>(step + 1) / 20));
    if (side < 3) EXPECT_TRUE(f.pieces.empty()) << "the round is still open after side " << side;
  }
  ASSERT_EQ(f.pieces.size(), 1u);
  EXPECT_EQ(f.terrain.currentRegionCount, 1) << "what stays hangs together";
  for (const DestructibleBlock& block : f.terrain.blocks())
    for (const IntPolygon& ring : block.polygons())
      for (const IntPoint p : ring) {
        const Vector2 v = PolygonExtension::ToVector2(p);
        ASSERT_TRUE(v.x > 8 && v.x < 22 && v.y > 9 && v.y < 21) << v.x << ", " << v.y;
      }
  EXPECT_NEAR(test::MaterialArea(f.terrain.blocks()), (14 - 1.2) * (12 - 1.2), 0.5);
}

}  // namespace
}  // namespace ws
