/*
 * Runs the boolean operations of PolygonClipper on small integer shapes and compares the results
 * by area, ring count and winding. Comparing areas keeps most checks independent of which corner a
 * result ring starts from. Outer rings come back counter-clockwise and holes clockwise, in one
 * flat list, so signed areas add up to the covered area. The last case checks
 * RotateProfileRingToAxis, which reorders a ring in place so that its edge on the axis becomes the
 * closing one.
 */
#include "geometry/PolygonClipper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ws {
namespace {

// Pass the low corner first: swapping just one pair of coordinates would turn the ring clockwise
// and its area negative.
IntPolygon Rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};  // counter-clockwise
}

// Twice the signed area, closing pair included: positive for counter-clockwise.
int64_t SignedArea2(const IntPolygon& r) {
  // Left doubled so that it stays a whole number. Rect(0, 0, 2, 2) adds 0 + 4 + 4 + 0 = 8, twice
  // its area of 4.
  int64_t s = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    const IntPoint a = r[i], b = r[(i + 1) % r.size()];
    s += a.x * b.y - a.y * b.x;
  }
  return s;
}

// Holes count as negative, so they subtract themselves from the rings around them.
int64_t TotalArea2(const IntPolygons& rings) {
  int64_t s = 0;
  for (const auto& r : rings) s += SignedArea2(r);
  return s;
}

// Uses a new clipper for each call, so no shape carries over. What AddPolygons returns is not
// checked here; a refused ring would show only in the result.
IntPolygons Clip(ClipType type, const IntPolygons& subject, const IntPolygons& clip) {
  PolygonClipper clipper;
  clipper.AddPolygons(subject, PolyType::Subject);
  clipper.AddPolygons(clip, PolyType::Clip);
  IntPolygons solution = {{{1, 2}}};  // stale contents must be replaced
  EXPECT_TRUE(clipper.Execute(type, solution, PolyFillType::NonZero, PolyFillType::NonZero));
  return solution;
}

// Returns nothing because ASSERT_GE needs a void function; when it fails, it leaves this helper
// but not the test that called it.
void ExpectCleanRings(const IntPolygons& rings) {
  for (const auto& r : rings) {
    ASSERT_GE(r.size(), 3u);
    EXPECT_NE(r.front(), r.back()) << "closing point repeated";
  }
}

TEST(PolygonClipper, EnumValuesMatchTheStoredNumbers) {
  // Pinned as integers because renumbering an enumerator would still compile wherever the names
  // are used.
  EXPECT_EQ(static_cast<int>(ClipType::Intersection), 0);
  EXPECT_EQ(static_cast<int>(ClipType::Union), 1);
  EXPECT_EQ(static_cast<int>(ClipType::Difference), 2);
  EXPECT_EQ(static_cast<int>(PolyType::Clip), 1);
  EXPECT_EQ(static_cast<int>(PolyFillType::EvenOdd), 0);
  EXPECT_EQ(static_cast<int>(PolyFillType::NonZero), 1);
  EXPECT_EQ(static_cast<int>(PolyFillType::Negative), 3);
}

TEST(PolygonClipper, OverlappingSquares) {
  // Two squares of area 4 share a unit square, so the areas are 1, 4 + 4 - 1 = 7 and 4 - 1 = 3,
  // doubled in the table.
  const IntPolygons a = {Rect(0, 0, 2, 2)}, b = {Rect(1, 1, 3, 3)};
  struct Case {
    ClipType type;
    int64_t area2;
  } cases[] = {
      {ClipType::Intersection, 2},
      {ClipType::Union, 14},
      {ClipType::Difference, 6},
  };
  for (const auto& c : cases) {
    const IntPolygons result = Clip(c.type, a, b);
    ASSERT_EQ(result.size(), 1u) << static_cast<int>(c.type);
    EXPECT_EQ(SignedArea2(result[0]), c.area2) << static_cast<int>(c.type);
    ExpectCleanRings(result);
  }
  const IntPolygons inter = Clip(ClipType::Intersection, a, b);
  // Looks up each corner separately, since the ring may start at any of them.
  for (const IntPoint p : Rect(1, 1, 2, 2))
    EXPECT_NE(std::find(inter[0].begin(), inter[0].end(), p), inter[0].end());
}

TEST(PolygonClipper, DifferenceRemovingEverythingIsEmpty) {
  EXPECT_TRUE(Clip(ClipType::Difference, {Rect(1, 1, 2, 2)}, {Rect(0, 0, 3, 3)}).empty());
  EXPECT_TRUE(Clip(ClipType::Intersection, {Rect(0, 0, 1, 1)}, {Rect(5, 5, 6, 6)}).empty());
}

TEST(PolygonClipper, SplitsAndHolesComeBackAsSeparateRings) {
  // A bar cut through the middle: two pieces.
  const IntPolygons pieces = Clip(ClipType::Difference, {Rect(0, 0, 10, 2)}, {Rect(4, -1, 6, 3)});
  ASSERT_EQ(pieces.size(), 2u);
  ExpectCleanRings(pieces);
  // Each piece is 4 by 2, and the positive sign shows that both are outer rings.
  for (const auto& r : pieces) EXPECT_EQ(SignedArea2(r), 16);

  // A hole punched inside: an outer ring and a clockwise hole in one flat list.
  const IntPolygons holed = Clip(ClipType::Difference, {Rect(0, 0, 10, 10)}, {Rect(4, 4, 6, 6)});
  ASSERT_EQ(holed.size(), 2u);
  ExpectCleanRings(holed);
  // The outer ring gives 200 and the hole -8.
  EXPECT_EQ(TotalArea2(holed), 2 * (100 - 4));
  EXPECT_EQ(std::count_if(holed.begin(), holed.end(), [](const auto& r) { return SignedArea2(r) < 0; }), 1);
}

TEST(PolygonClipper, UnionOfAListMergesOverlaps) {
  // The blades also overlap each other between x = 3 and 4. Non-zero filling keeps that doubly
  // covered part, where even-odd would drop it.
  const IntPolygons blades = {Rect(2, 0, 4, 1), Rect(3, 0, 5, 1)};
  const IntPolygons merged = Clip(ClipType::Union, {Rect(0, 0, 3, 1)}, blades);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(SignedArea2(merged[0]), 10);
  EXPECT_EQ(merged[0].size(), 4u);  // collinear points are not kept
}

TEST(PolygonClipper, RefusesDegenerateAndOutOfRangeRings) {
  PolygonClipper clipper;
  // Refused in turn: two points only, three points on one line, then coordinates whose products
  // would not fit in 64 bits.
  EXPECT_FALSE(clipper.AddPolygon({{0, 0}, {5, 5}}, PolyType::Subject));
  EXPECT_FALSE(clipper.AddPolygon({{0, 0}, {1, 1}, {2, 2}}, PolyType::Subject));
  const int64_t huge = int64_t{1} << 62;
  EXPECT_FALSE(clipper.AddPolygon(Rect(0, 0, huge, huge), PolyType::Subject));
  EXPECT_FALSE(clipper.AddPolygons({Rect(0, 0, 2, 2), {{0, 0}}}, PolyType::Subject));  // the good one still goes in
  IntPolygons solution;
  EXPECT_TRUE(clipper.Execute(ClipType::Union, solution));
  // The refused rings must leave no trace: the union holds just the 2 by 2 square.
  ASSERT_EQ(solution.size(), 1u);
  EXPECT_EQ(SignedArea2(solution[0]), 8);
}

TEST(PolygonClipper, ProfileRingRotatesToStartAtTheLeftAxisPoint) {
  // A turned profile below the axis with a groove cut from underneath.
  const IntPolygons cut = Clip(ClipType::Difference, {{{0, 0}, {0, -3}, {10, -3}, {10, 0}}}, {Rect(4, -4, 6, -2)});
  ASSERT_EQ(cut.size(), 1u);
  IntPolygon ring = cut[0];
  ASSERT_TRUE(PolygonClipper::RotateProfileRingToAxis(ring));
  EXPECT_EQ(ring.front(), (IntPoint{0, 0}));
  EXPECT_EQ(ring.back(), (IntPoint{10, 0}));
  // With both axis points at the ends of the list, whatever lies between them must be strictly
  // below the axis.
  for (size_t i = 1; i + 1 < ring.size(); ++i) EXPECT_LT(ring[i].y, 0);

  // The axis edge wrapping round the end of the list.
  IntPolygon wrapped = {{5, 0}, {2, -1}, {8, -1}, {9, 0}};
  ASSERT_TRUE(PolygonClipper::RotateProfileRingToAxis(wrapped));
  // The axis edge already runs from the last point to the first, so the order must not change.
  EXPECT_EQ(wrapped, (IntPolygon{{5, 0}, {2, -1}, {8, -1}, {9, 0}}));
  IntPolygon middle = {{2, -1}, {8, -1}, {9, 0}, {5, 0}};
  ASSERT_TRUE(PolygonClipper::RotateProfileRingToAxis(middle));
  EXPECT_EQ(middle, (IntPolygon{{5, 0}, {2, -1}, {8, -1}, {9, 0}}));

  // A chip touching the axis at one point only.
  IntPolygon chip = {{3, 0}, {2, -1}, {4, -1}};
  const IntPolygon before = chip;
  // A single point gives no edge to start from; the ring must then come back as it was.
  EXPECT_FALSE(PolygonClipper::RotateProfileRingToAxis(chip));
  EXPECT_EQ(chip, before);
  IntPolygon empty;
  EXPECT_FALSE(PolygonClipper::RotateProfileRingToAxis(empty));
}

}  // namespace
}  // namespace ws
