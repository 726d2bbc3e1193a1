// The router's way round an outline: entered where the entry line first meets it,
// once round, back to the entry point.
#include <gtest/gtest.h>

#include "board/RouterPath.h"

namespace ws {
namespace {

// A closed ring, the last point repeating the first.
std::vector<Vector2> Closed(std::vector<Vector2> ring) {
  ring.push_back(ring.front());
  return ring;
}

TEST(RouterPath, TheEntryLineTakesTheCrossingNearestItsStart) {
  // A cup opening downwards: the line from above crosses its top bar twice (y 8 and y 4)
  // and would cross nothing else on its way to the centre.
  const auto cup = Closed({{-8, 8}, {-8, -8}, {-4, -8}, {-4, 4}, {4, 4}, {4, -8}, {8, -8}, {8, 8}});
  Vector2 at;
  int edge;
  ASSERT_TRUE(RouterPath::FindIntersection(cup, {0, 20}, {0, 0}, at, edge));
  EXPECT_EQ(at, Vector2(0, 8));
  EXPECT_EQ(edge, 8) << "the top bar, from point 8 back to point 7";
  // A crossing through a point belongs to both its edges: the first edge found wins.
  const auto peak = Closed({{-8, -8}, {8, -8}, {0, 8}});
  ASSERT_TRUE(RouterPath::FindIntersection(peak, {0, 20}, {0, 0}, at, edge));
  EXPECT_EQ(at, Vector2(0, 8));
  EXPECT_EQ(edge, 2);
  // A miss leaves (0, 0) and edge 0.
  const auto aside = Closed({{4, -2}, {8, -2}, {8, 2}, {4, 2}});
  at = Vector2(3), edge = 5;
  EXPECT_FALSE(RouterPath::FindIntersection(aside, {0, 20}, {0, 0}, at, edge));
  EXPECT_EQ(at, Vector2(0));
  EXPECT_EQ(edge, 0);
  EXPECT_TRUE(RouterPath::Build(aside, 30).empty());
}

TEST(RouterPath, APathComesDownGoesOnceRoundAndEndsWhereItEntered) {
  // A clockwise square (as ShapePoints leaves a counter-clockwise outline) met on
  // its top edge, edge 3 (from point 3 back to point 2).
  const auto square = Closed({{-6, -6}, {-6, 6}, {6, 6}, {6, -6}});
  const auto path = RouterPath::Build(square, 30);
  const std::vector<Vector2> expected = {{0, 20}, {0, 6}, {6, 6}, {6, -6}, {-6, -6}, {-6, 6}, {0, 6}};
  EXPECT_EQ(path, expected);
}

TEST(RouterPath, ShapePointsAreScaledReversedSimplifiedAndClosed) {
  // Counter-clockwise, with a midpoint on the bottom edge that the simplification drops.
  const std::vector<Vector2> outline = {{-10, -10}, {0, -10}, {10, -10}, {10, 10}, {-10, 10}};
  const auto shape = RouterPath::ShapePoints(outline, 0.5f);
  const std::vector<Vector2> expected = {{-5, 5}, {5, 5}, {5, -5}, {-5, -5}, {-5, 5}};
  EXPECT_EQ(shape, expected);
}

}  // namespace
}  // namespace ws
