/*
 * Pins down the edge behaviour of the MathExtension helpers with small hand-worked shapes: area,
 * range mapping, bounds, line simplification and segment crossing. The tests are independent of
 * each other, and several fix what comes back for empty or degenerate input.
 */
#include "geometry/MathExtension.h"

#include <gtest/gtest.h>

#include <limits>

namespace ws {
namespace {

TEST(MathExtension, AreaLeavesOutTheClosingPairAndDoesNotHalve) {
  const std::vector<Vector2> square = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
  // The cross products of neighbouring points are -1, 2 and 2, which sum to 3. Repeating the first
  // point adds the closing pair, another -1, and gives 2.
  EXPECT_FLOAT_EQ(MathExtension::Area(square), 3.0f);
  std::vector<Vector2> closed = square;
  closed.push_back(square.front());
  EXPECT_FLOAT_EQ(MathExtension::Area(closed), 2.0f);  // twice the enclosed area
  std::vector<Vector2> clockwise(closed.rbegin(), closed.rend());
  EXPECT_FLOAT_EQ(MathExtension::Area(clockwise), 2.0f);
  EXPECT_EQ(MathExtension::Area(std::vector<Vector2>{{5, 5}}), 0.0f);
  EXPECT_EQ(MathExtension::Area(std::vector<Vector2>{}), 0.0f);
}

TEST(MathExtension, MapClampsAndHandlesEqualBounds) {
  struct Case {
    float from, to, a, b, value, expected;
  } cases[] = {
      {10, 20, 0, 1, 0.5f, 15},
      {10, 20, 0, 1, 2, 20},   // clamped
      {10, 20, 0, 1, -1, 10},
      {10, 20, 1, 0, 0.25f, 17.5f},  // reversed input range
      {10, 20, 3, 3, 100, 10},  // equal bounds: from
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(MathExtension::Map(c.from, c.to, c.a, c.b, c.value), c.expected);
}

TEST(MathExtension, GetBounds) {
  Vector2 lo, hi;
  MathExtension::GetBounds(std::vector<Vector2>{{1, -2}, {-3, 4}, {0, 0}}, lo, hi);
  EXPECT_EQ(lo, Vector2(-3, -2));
  EXPECT_EQ(hi, Vector2(1, 4));
  // With no points the box stays inside out, lo above hi on both axes.
  MathExtension::GetBounds(std::vector<Vector2>{}, lo, hi);
  constexpr float big = std::numeric_limits<float>::max();
  EXPECT_EQ(lo, Vector2(big));
  EXPECT_EQ(hi, Vector2(-big));
}

TEST(MathExtension, SimplifyKeepsEndsAndPointsBeyondTolerance) {
  std::vector<Vector2> line = {{0, 0}, {1, 0.01f}, {2, -0.01f}, {3, 0}, {4, 0}};
  MathExtension::Simplify(line, 0.05f);
  EXPECT_EQ(line, (std::vector<Vector2>{{0, 0}, {4, 0}}));

  std::vector<Vector2> spike = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0.01f}, {5, 0}};
  MathExtension::Simplify(spike, 0.1f);
  // Only (4, 0.01) goes, as it lies 0.01 off the line between its neighbours. Dropping (1, 0)
  // would leave it about 0.45 from the line (0, 0) to (2, 1).
  EXPECT_EQ(spike, (std::vector<Vector2>{{0, 0}, {1, 0}, {2, 1}, {3, 0}, {5, 0}}));

  std::vector<Vector2> two = {{0, 0}, {1, 1}};
  // The tolerance exceeds the whole length, yet both ends stay.
  MathExtension::Simplify(two, 10);
  EXPECT_EQ(two.size(), 2u);
}

TEST(MathExtension, SegmentIntersection) {
  Vector2 p;
  float u, v;
  EXPECT_TRUE(MathExtension::SegmentIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, p, u, v));
  EXPECT_EQ(p, Vector2(1, 1));
  EXPECT_FLOAT_EQ(u, 0.5f);
  EXPECT_FLOAT_EQ(v, 0.5f);

  // Touching at an end point counts.
  EXPECT_TRUE(MathExtension::SegmentIntersection({0, 0}, {2, 0}, {2, 0}, {2, 5}, p, u, v));
  EXPECT_FLOAT_EQ(u, 1.0f);
  EXPECT_FLOAT_EQ(v, 0.0f);
  EXPECT_EQ(p, Vector2(2, 0));

  // Lines cross beyond the segments: false, but the point is still written.
  EXPECT_FALSE(MathExtension::SegmentIntersection({0, 0}, {1, 0}, {3, -1}, {3, 1}, p, u, v));
  // u counts in lengths of the first segment, so 3 means two lengths past its end.
  EXPECT_FLOAT_EQ(u, 3.0f);
  EXPECT_EQ(p, Vector2(3, 0));

  // Parallel segments have no crossing point. The outputs are set to zero, replacing what the
  // previous call left in them.
  EXPECT_FALSE(MathExtension::SegmentIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}, p, u, v));
  EXPECT_EQ(p, Vector2(0));
  EXPECT_EQ(u, 0.0f);
  EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace ws
