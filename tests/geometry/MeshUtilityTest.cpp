/*
 * Checks the meshes that MeshUtility builds from 2D points, both as a ribbon along a closed path
 * and as a filled surface from rings. Each case works on small shapes whose counts, corners and
 * texture coordinates can be worked out by hand. Ribbon vertices come in pairs, one per side of
 * the line, so indices 2k and 2k+1 belong to path point k. The surface is built once from float
 * rings and once from integer ones, and the two results must agree.
 */
#include "geometry/MeshUtility.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/PolygonExtension.h"

namespace ws {
namespace {

// Catches the NaN or infinity that dividing by a zero length would leave, which the size checks
// alone would miss. Normals and colours are not looked at.
bool AllFinite(const Mesh& m) {
  for (const auto& v : m.vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  for (const auto& t : m.uv)
    if (!std::isfinite(t.x) || !std::isfinite(t.y)) return false;
  return true;
}

TEST(MeshUtility, RibbonAlongSquareKeepsWidthAtCorners) {
  const std::vector<Vector2> path = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  Mesh mesh;
  mesh.colors.push_back(Color(1));  // stale data from an earlier fill must go
  float total = -1;
  MeshUtility::CreateLineMeshFromPoints(mesh, path, 0.5f, total);
  EXPECT_EQ(total, 8.0f);
  // Four points plus a repeat of the first make five pairs, and the four quads between them take
  // six indices each, 24 in all.
  ASSERT_EQ(mesh.vertices.size(), 10u);
  ASSERT_EQ(mesh.uv.size(), 10u);
  ASSERT_EQ(mesh.triangles.size(), 24u);
  EXPECT_TRUE(mesh.colors.empty());
  EXPECT_TRUE(mesh.normals.empty());
  // The corner at (2, 0): mitred vertices sit a quarter unit off both edges.
  EXPECT_NEAR(mesh.vertices[2].x, 2.25f, 1e-5f);
  EXPECT_NEAR(mesh.vertices[2].y, -0.25f, 1e-5f);
  EXPECT_NEAR(mesh.vertices[3].x, 1.75f, 1e-5f);
  EXPECT_NEAR(mesh.vertices[3].y, 0.25f, 1e-5f);
  // The closing pair sits on the first one but is stored separately, so u can reach 8 there while
  // it is 0 at the start.
  EXPECT_EQ(mesh.vertices[8], mesh.vertices[0]);
  EXPECT_EQ(mesh.vertices[9], mesh.vertices[1]);
  EXPECT_EQ(mesh.uv[4], Vector2(4, 0));
  EXPECT_EQ(mesh.uv[5], Vector2(4, 1));
  EXPECT_EQ(mesh.uv[8], Vector2(8, 0));
  EXPECT_EQ(mesh.uv[9], Vector2(8, 1));
  const std::vector<int> last = {6, 7, 8, 8, 7, 9};
  EXPECT_EQ(std::vector<int>(mesh.triangles.end() - 6, mesh.triangles.end()), last);
}

TEST(MeshUtility, RibbonLengthRoundsHalfToEven) {
  struct Case {
    float halfLength, rounded;
  } cases[] = {{1.25f, 2.0f}, {1.75f, 4.0f}, {1.3f, 3.0f}};
  for (const auto& c : cases) {
    // There and back: the path length is twice the segment.
    const std::vector<Vector2> path = {{0, 0}, {c.halfLength, 0}};
    Mesh mesh;
    float total = 0;
    MeshUtility::CreateLineMeshFromPoints(mesh, path, 1.0f, total);
    EXPECT_EQ(total, c.rounded) << c.halfLength;
    // u is stretched to the rounded total: at the far end of the 1.25 segment it is 1, not 1.25.
    EXPECT_FLOAT_EQ(mesh.uv[2].x, c.rounded / 2);
    EXPECT_TRUE(AllFinite(mesh));  // the full turn back at each end has no mitre
  }
}

TEST(MeshUtility, RibbonWithRepeatedOrTooFewPointsStaysFinite) {
  Mesh mesh;
  float total = -1;
  MeshUtility::CreateLineMeshFromPoints(mesh, std::vector<Vector2>{{0, 0}, {1, 0}, {1, 0}, {1, 1}}, 0.2f, total);
  EXPECT_TRUE(AllFinite(mesh));
  EXPECT_EQ(mesh.vertices.size(), 10u);

  // The mesh still holds the previous ribbon here, so it must be emptied and the total reset.
  MeshUtility::CreateLineMeshFromPoints(mesh, std::vector<Vector2>{{3, 3}}, 0.2f, total);
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_EQ(total, 0.0f);
}

TEST(MeshUtility, SurfaceFillsEachRingAndMapsSizeToUnitSquare) {
  const std::vector<std::vector<Vector2>> rings = {
      {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}},  // counter-clockwise, as the outlines come
      {{3, 0}, {4, 0}, {3, 1}},
  };
  const Mesh mesh = MeshUtility::CreateMeshSurfaceFromVertices(rings, {2, 2});
  ASSERT_EQ(mesh.vertices.size(), 7u);
  EXPECT_EQ(mesh.vertices[0], Vector3(-1, 1, 0));  // each ring reversed
  // With size 2 by 2 centred on the origin, u is x / 2 + 0.5: x = -1 gives 0 and x = 1 gives 1.
  EXPECT_EQ(mesh.uv[0], Vector2(0, 1));
  EXPECT_EQ(mesh.uv[2], Vector2(1, 0));
  ASSERT_EQ(mesh.triangles.size(), 9u);
  for (int i = 0; i < 6; ++i) EXPECT_LT(mesh.triangles[i], 4);
  // The second ring's indices are offset by the four vertices of the first.
  EXPECT_EQ(std::vector<int>(mesh.triangles.begin() + 6, mesh.triangles.end()), (std::vector<int>{4, 5, 6}));
  ASSERT_EQ(mesh.normals.size(), 7u);

  IntPolygons ints;
  for (const auto& r : rings) ints.push_back(PolygonExtension::ToPolygon(r));
  const Mesh fromInts = MeshUtility::CreateMeshSurfaceFromPolygons(ints, {2, 2});
  EXPECT_EQ(fromInts.vertices, mesh.vertices);
  EXPECT_EQ(fromInts.triangles, mesh.triangles);
}

}  // namespace
}  // namespace ws
