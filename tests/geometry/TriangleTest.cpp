#include "geometry/Triangle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ws {
namespace {

std::vector<Vector3> Ring(std::initializer_list<Vector2> pts) {
  std::vector<Vector3> out;
  for (auto p : pts) out.emplace_back(p.x, p.y, 0.0f);
  return out;
}

float SignedArea(const Vector3& a, const Vector3& b, const Vector3& c) {
  return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Checks a full triangulation: n - 2 triangles, each clockwise, areas adding up.
void ExpectFullClockwiseTriangulation(const std::vector<Vector3>& v, int begin, int end,
                                      const std::vector<int>& tris, float area) {
  ASSERT_EQ(tris.size(), static_cast<size_t>(3 * (end - begin - 2)));
  float sum = 0;
  for (size_t i = 0; i < tris.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(tris[i + k], begin);
      EXPECT_LT(tris[i + k], end);
    }
    const float a = SignedArea(v[tris[i]], v[tris[i + 1]], v[tris[i + 2]]);
    EXPECT_LE(a, 0.0f);
    sum += -a;
  }
  EXPECT_NEAR(sum, area, 1e-5f);
}

TEST(Triangle, ThreeVerticesAreEmittedWithoutTesting) {
  // Counter-clockwise, which the ear test would refuse.
  const auto v = Ring({{9, 9}, {0, 0}, {1, 0}, {0, 1}});
  std::vector<int> tris = {7};
  Triangle::Triangulate(v, 1, 4, tris);
  EXPECT_EQ(tris, (std::vector<int>{7, 1, 2, 3}));
  Triangle::Triangulate(v, 1, 3, tris);
  EXPECT_EQ(tris.size(), 4u);
}

TEST(Triangle, CounterClockwiseConvexRingEmitsNothing) {
  const auto v = Ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-0.5f, 0.5f}});
  std::vector<int> tris;
  Triangle::Triangulate(v, 0, static_cast<int>(v.size()), tris);
  EXPECT_TRUE(tris.empty());
}

TEST(Triangle, ClockwiseRingsTriangulateFully) {
  const auto square = Ring({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  std::vector<int> tris;
  Triangle::Triangulate(square, 0, 4, tris);
  ExpectFullClockwiseTriangulation(square, 0, 4, tris, 1.0f);

  // A concave L (area 3), placed after two unrelated vertices: indices are absolute.
  auto v = Ring({{50, 50}, {60, 60}});
  const auto l = Ring({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
  v.insert(v.end(), l.begin(), l.end());
  tris.clear();
  Triangle::Triangulate(v, 2, 8, tris);
  ExpectFullClockwiseTriangulation(v, 2, 8, tris, 3.0f);

  // A ring with a straight corner.
  const auto flat = Ring({{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 0}});
  tris.clear();
  Triangle::Triangulate(flat, 0, 5, tris);
  ExpectFullClockwiseTriangulation(flat, 0, 5, tris, 4.0f);
}

TEST(Triangle, ContainsPointIsStrict) {
  const Vector2 a(0, 0), b(4, 0), c(0, 4);
  EXPECT_TRUE(Triangle::TriangleContainsPoint(a, b, c, {1, 1}));
  EXPECT_TRUE(Triangle::TriangleContainsPoint(a, c, b, {1, 1}));  // either winding
  EXPECT_FALSE(Triangle::TriangleContainsPoint(a, b, c, {2, 0}));  // on an edge
  EXPECT_FALSE(Triangle::TriangleContainsPoint(a, b, c, {4, 0}));  // a corner
  EXPECT_FALSE(Triangle::TriangleContainsPoint(a, b, c, {3, 3}));
  EXPECT_TRUE(Triangle::TriangleIsClockwise(a, c, b));
  EXPECT_FALSE(Triangle::TriangleIsClockwise(a, b, c));
  EXPECT_TRUE(Triangle::TriangleIsClockwise(a, {1, 1}, {2, 2}));  // degenerate
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

// A clockwise square with two counter-clockwise square holes (as a board block's face
// lays out a ring with holes): the triangles cover the ring less the holes, once.
TEST(Triangle, HolesAreCutOutOfTheRing) {
  const std::vector<Vector3> v{{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0},
                               {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0},
                               {2.5f, 2.5f, 0}, {3.5f, 2.5f, 0}, {3.5f, 3.5f, 0}, {2.5f, 3.5f, 0}};
  const std::vector<std::pair<int, int>> holes{{4, 8}, {8, 12}};
  std::vector<int> t;
  Triangle::TriangulateWithHoles(v, 0, 4, holes, t);
  ASSERT_EQ(t.size() % 3, 0u);
  float area = 0;
  for (size_t i = 0; i < t.size(); i += 3) {
    const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    const float signed2 = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_LE(signed2, 0) << "triangles keep the ring's winding";
    area -= signed2 / 2;
    // No triangle covers a hole's middle.
    for (const Vector2 m : {Vector2(1.5f, 1.5f), Vector2(3, 3)})
      EXPECT_FALSE(Triangle::TriangleContainsPoint({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, m));
  }
  EXPECT_NEAR(area, 16 - 1 - 1, 1e-4);
}

}  // namespace
}  // namespace ws
