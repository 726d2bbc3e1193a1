/*
 * Checks that GameUtils::SumRingAreas gives twice the enclosed area, with holes subtracted by
 * their direction. Square builds the rings, and the tests vary start point, direction and order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/GameUtilsArea.h"
#include "geometry/PolygonExtension.h"

namespace ws {
namespace {

// Points run counter-clockwise with y pointing up; clockwise reverses them to make a hole.
IntPolygon Square(float x0, float y0, float side, bool clockwise = false) {
  std::vector<Vector2> points{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
  if (clockwise) std::reverse(points.begin(), points.end());
  return PolygonExtension::ToPolygon(points);
}

TEST(GameUtilsAreaTest, RingAreaDoesNotDependOnTheStartPoint) {
  const IntPolygon square = Square(1, 1, 1);
  for (size_t start = 0; start < square.size(); ++start) {
    IntPolygon ring = square;
    std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(start), ring.end());
    EXPECT_FLOAT_EQ(GameUtils::SumRingAreas({ring}), 2.0f) << start;
  }
  EXPECT_FLOAT_EQ(GameUtils::SumRingAreas({square, square}), 4.0f);
  EXPECT_EQ(GameUtils::SumRingAreas({}), 0.0f);
}

TEST(GameUtilsAreaTest, AHoleTakesItsAreaAwayFromTheRingAroundIt) {
  // The rings enclose 16 and 4, so the doubled result is 24, whichever ring comes first.
  EXPECT_FLOAT_EQ(GameUtils::SumRingAreas({Square(0, 0, 4), Square(1, 1, 2, /*clockwise=*/true)}), 2 * (16 - 4));
  EXPECT_FLOAT_EQ(GameUtils::SumRingAreas({Square(1, 1, 2, true), Square(0, 0, 4)}), 2 * (16 - 4));
}

}  // namespace
}  // namespace ws
