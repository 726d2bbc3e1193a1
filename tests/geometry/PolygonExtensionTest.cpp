/*
 * Checks the conversions between float vectors and integer points, which scale by a million, then
 * the rounded board outline and the small vector helpers. Conversion to integers cuts towards
 * zero, so expected values are written as exact integers, while results that go through
 * trigonometry get a tolerance. Lists can be reversed and closed during conversion, in that order.
 * The normalizing helpers must give a zero vector, not a division by zero, when there is no usable
 * length.
 */
#include "geometry/PolygonExtension.h"

#include <gtest/gtest.h>

#include "geometry/MathExtension.h"
#include "geometry/VectorExtension.h"

namespace ws {
namespace {

struct ToIntCase {
  Vector2 in;
  IntPoint out;
};

TEST(PolygonExtension, ToVector2iTruncatesSinglePrecisionProducts) {
  const ToIntCase cases[] = {
      {{1.5e-6f, -1.5e-6f}, {1, -1}},         // toward zero, not rounded
      {{0.25f, -0.75f}, {250000, -750000}},
      {{0.7f, -0.7f}, {700000, -700000}},     // the float product rounds up to a whole number first
      {{-2.0000009e-6f, 0.0f}, {-2, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PolygonExtension::ToVector2i(c.in), c.out) << c.in.x << ", " << c.in.y;
  }
  // The z of 9 is dropped.
  EXPECT_EQ(PolygonExtension::ToVector2i(Vector3(0.5f, -0.5f, 9.0f)), (IntPoint{500000, -500000}));
}

TEST(PolygonExtension, ToVector2RoundTripsWithinAMillionth) {
  const Vector2 p(3.25f, -1.125f);
  const Vector2 back = PolygonExtension::ToVector2(PolygonExtension::ToVector2i(p));
  // Exact equality holds because 3.25 and -1.125 have exact float forms and scale to whole
  // numbers; an arbitrary value could lose its last digits.
  EXPECT_EQ(back, p);
  const Vector3 p3 = PolygonExtension::ToVector3({1500000, -2500000});
  EXPECT_EQ(p3, Vector3(1.5f, -2.5f, 0.0f));
}

TEST(PolygonExtension, ListConversionsHonourClosedAndInverse) {
  const std::vector<Vector2> pts = {{0, 0}, {1, 0}, {1, 1}};
  const IntPoint a{0, 0}, b{1000000, 0}, c{1000000, 1000000};
  struct Case {
    bool closed, inverse;
    IntPolygon expected;
  } cases[] = {
      {false, false, {a, b, c}},
      {false, true, {c, b, a}},
      {true, false, {a, b, c, a}},
      {true, true, {c, b, a, c}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(PolygonExtension::ToPolygon(pts, k.closed, k.inverse), k.expected) << k.closed << k.inverse;
    const auto back = PolygonExtension::ToVector2List({a, b, c}, k.closed, k.inverse);
    ASSERT_EQ(back.size(), k.expected.size());
    // Compared as integers, so that float rounding on the way back does not matter.
    for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(PolygonExtension::ToVector2i(back[i]), k.expected[i]);
  }
  // Closing an empty list has no first point to repeat and must leave it empty.
  EXPECT_TRUE(PolygonExtension::ToPolygon(std::vector<Vector2>{}, true, false).empty());
}

TEST(PolygonExtension, BoardOutlineIsCounterClockwiseRoundedRectangle) {
  const float w = 4, h = 2, r = 0.5f;
  const int s = 3;
  auto pts = PolygonExtension::GenerateBoardVertices(w, h, r, s);
  // Each of the four corners is an arc of 3 segments, which takes 4 points.
  ASSERT_EQ(pts.size(), 16u);
  // The width and height span the arc centres, so the first centre is (2, 1) and the radius adds
  // 0.5 outside it. The whole board measures 5 by 3.
  EXPECT_NEAR(pts[0].x, 2.5f, 1e-6f);
  EXPECT_NEAR(pts[0].y, 1.0f, 1e-6f);
  EXPECT_NEAR(pts[3].x, 2.0f, 1e-6f);  // end of the first arc: straight above its centre
  EXPECT_NEAR(pts[3].y, 1.5f, 1e-6f);
  Vector2 lo, hi;
  MathExtension::GetBounds(pts, lo, hi);
  EXPECT_NEAR(hi.x - lo.x, w + 2 * r, 1e-5f);
  EXPECT_NEAR(hi.y - lo.y, h + 2 * r, 1e-5f);
  float signedSum = 0;  // shoelace with the closing pair: positive for counter-clockwise
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vector2 p = pts[i], q = pts[(i + 1) % pts.size()];
    signedSum += p.x * q.y - p.y * q.x;
  }
  EXPECT_GT(signedSum, 0.0f);

  // Zero segments are raised to one, leaving two points per corner.
  EXPECT_EQ(PolygonExtension::GenerateBoardVertices(w, h, r, 0).size(), 8u);  // at least one segment
  const IntPolygon ring = PolygonExtension::GenerateBoardPolygons(w, h, r, s);
  ASSERT_EQ(ring.size(), pts.size());
  EXPECT_EQ(ring[5], PolygonExtension::ToVector2i(pts[5]));
}

TEST(PolygonExtension, NormalizeGivesZeroForTinyVectors) {
  float len = -1;
  EXPECT_EQ(PolygonExtension::Normalize({3, 4}, len), Vector2(0.6f, 0.8f));
  EXPECT_FLOAT_EQ(len, 5.0f);
  // A length of 0.000005 already counts as zero, though it could still be divided by.
  EXPECT_EQ(PolygonExtension::Normalize({0.000005f, 0}, len), Vector2(0));
  EXPECT_EQ(PolygonExtension::Normalize({0, 0}, len), Vector2(0));
  EXPECT_EQ(len, 0.0f);
}

TEST(VectorExtension, Helpers) {
  // A quarter turn counter-clockwise: (x, y) becomes (-y, x).
  EXPECT_EQ(VectorExtension::Cross({2, 1}), Vector2(-1, 2));
  EXPECT_EQ(VectorExtension::CrossWithNormalization({0, 5}), Vector2(-1, 0));
  EXPECT_EQ(VectorExtension::CrossWithNormalization({0, 0}), Vector2(0));

  Vector2 v(0, -3);
  // Works in place: the vector becomes a unit vector and its former length is returned.
  EXPECT_FLOAT_EQ(VectorExtension::NormalizeOutLength(v), 3.0f);
  EXPECT_EQ(v, Vector2(0, -1));
  Vector2 zero(0);
  EXPECT_EQ(VectorExtension::NormalizeOutLength(zero), 0.0f);
  EXPECT_EQ(zero, Vector2(0));

  // Length 10 is halved to fit the limit of 5, while the shorter vector below must come through
  // unchanged.
  EXPECT_EQ(VectorExtension::LimitLength({6, 8}, 5), Vector2(3, 4));
  EXPECT_EQ(VectorExtension::LimitLength({0.3f, 0.4f}, 5), Vector2(0.3f, 0.4f));
  EXPECT_EQ(VectorExtension::ToVector3({1, 2}), Vector3(1, 2, 0));
  EXPECT_NEAR(VectorExtension::UnitAngle(kPi / 2).x, 0.0f, 1e-6f);
  EXPECT_NEAR(VectorExtension::UnitAngle(kPi / 2).y, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace ws
