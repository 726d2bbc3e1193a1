/*
 * Checks the geometry made from a wood profile: the turned mesh, its flat silhouette and the
 * arched collider of a bar. Static BuildMesh calls pin down layout, winding and texture
 * coordinates on small meshes with known numbers. The component tests instead go through
 * WoodShapeController::SetEdge, whose update event makes the builders refresh their meshes. A mesh
 * updated in steps is compared with one built whole, so both ways must give the same result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "engine/Mesh.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/physics2d/Physics2D.h"
#include "woodturning/SinCosTable.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/TurningMeshProjectionBuilder.h"
#include "woodturning/TurningShapeCreator.h"
#include "woodturning/WoodShapeController.h"

namespace ws {
namespace {

struct SizeCase {
  int points;
  int segments;
  int vertices;
  int indices;
};

class MeshSizeTest : public ::testing::TestWithParam<SizeCase> {};

// A ring has segments + 1 vertices, as the seam column is doubled, and each end face adds a centre
// and a rim of segments + 1. For 2 points and 4 segments that is 2 * 5 + 2 * 6 = 22 vertices.
// Indices are 6 per side quad and 3 per fan triangle: 1 * 4 * 6 + 2 * 4 * 3 = 48.
TEST_P(MeshSizeTest, VertexAndIndexCountsFollowTheLayout) {
  const SizeCase c = GetParam();
  std::vector<Vector2> edge;
  for (int k = 0; k < c.points; ++k) edge.emplace_back(0.1f * static_cast<float>(k), 1.0f);
  Mesh mesh;
  TurningMeshBuilder::BuildMesh(mesh, edge, Vector2(0), 1, 1, c.segments);
  EXPECT_EQ(mesh.VertexCount(), c.vertices);
  EXPECT_EQ(static_cast<int>(mesh.triangles.size()), c.indices);
  EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
  EXPECT_EQ(mesh.uv.size(), mesh.vertices.size());
  EXPECT_EQ(mesh.uv2.size(), mesh.vertices.size());
  for (int index : mesh.triangles) {
    ASSERT_GE(index, 0);
    ASSERT_LT(index, c.vertices);
  }
}

// With 50 segments the two end faces take 2 * 52 = 104 vertices. Fewer than two points span no
// side, so the mesh must come out empty.
INSTANTIATE_TEST_SUITE_P(Layouts, MeshSizeTest,
                         ::testing::Values(SizeCase{2, 4, 22, 48}, SizeCase{2, 50, 51 * 2 + 104, 600},
                                           SizeCase{8, 50, 51 * 8 + 104, 2400},
                                           SizeCase{37, 50, 51 * 37 + 104, 300 * 37},
                                           SizeCase{1, 50, 0, 0}, SizeCase{0, 4, 0, 0}));

// Takes t as the position of a triangle's first index, a multiple of three. The result isn't
// normalised, so only its direction counts.
Vector3 FaceNormal(const Mesh& mesh, size_t t) {
  const Vector3 a = mesh.vertices[static_cast<size_t>(mesh.triangles[t])];
  const Vector3 b = mesh.vertices[static_cast<size_t>(mesh.triangles[t + 1])];
  const Vector3 c = mesh.vertices[static_cast<size_t>(mesh.triangles[t + 2])];
  return glm::cross(b - a, c - a);
}

// Two rings of radius 2 and 1 at x = 1 and 3, four segments, base (0.5, 0.25), width 4, height 2.
class FourSegmentMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TurningMeshBuilder::BuildMesh(mesh, edge, Vector2(0.5f, 0.25f), 4, 2, 4);
  }
  // Less the base, these points are x = 1, radius 2 and x = 3, radius 1. Vertices 0-4 and 5-9 are
  // the rings, 10-15 the left face and 16-21 the right one; indices 0-23 are the side, 24-35 the
  // left fan and 36-47 the right.
  std::vector<Vector2> edge{{1.5f, 2.25f}, {3.5f, 1.25f}};
  Mesh mesh;
};

TEST_F(FourSegmentMeshTest, SideRingsWrapAroundTheAxisWithASeam) {
  const float r0 = 2, r1 = 1;
  // Column j sits at angle 2 pi j / 4, starting on +z and turning towards +y.
  const Vector3 expected0[] = {{1, 0, r0}, {1, r0, 0}, {1, 0, -r0}, {1, -r0, 0}, {1, 0, r0}};
  for (int j = 0; j <= 4; ++j) {
    const auto v = static_cast<size_t>(j);
    EXPECT_NEAR(glm::distance(mesh.vertices[v], expected0[j]), 0, 1e-5f) << j;
    // Ring 0 gets 0.1 although it lies at x = 1, so this coordinate is measured from the first
    // ring, not from the base. Ring 1 is 2 further along a width of 4 and gets 0.5.
    EXPECT_NEAR(mesh.uv[v].x, 0.1f, 1e-6f);
    EXPECT_NEAR(mesh.uv[v].y, 0.2f * static_cast<float>(j), 1e-6f);
    EXPECT_NEAR(mesh.uv2[v].y, r0 / 2, 1e-6f);
    const auto w = static_cast<size_t>(5 + j);
    EXPECT_NEAR(mesh.vertices[w].x, 3, 1e-6f);
    EXPECT_NEAR(glm::length(Vector2(mesh.vertices[w].y, mesh.vertices[w].z)), r1, 1e-5f);
    EXPECT_NEAR(mesh.uv[w].x, 0.1f + 0.8f * 2 / 4, 1e-6f);
    EXPECT_NEAR(mesh.uv2[w].y, r1 / 2, 1e-6f);
  }
  // The seam: column 4 shares column 0's position but not its texture row.
  EXPECT_NEAR(mesh.uv[4].y, 0.8f, 1e-6f);
  // First side triangles of ring 1, column 0 (a = 5).
  EXPECT_EQ((std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 6)),
            (std::vector<int>{5, 6, 0, 0, 6, 1}));
}

TEST_F(FourSegmentMeshTest, NormalsAndWindingPointOutward) {
  // Side: every triangle faces away from the axis, like its vertices' normals.
  for (size_t t = 0; t < 24; t += 3) {
    const Vector3 n = FaceNormal(mesh, t);
    const Vector3 centre = (mesh.vertices[static_cast<size_t>(mesh.triangles[t])] +
                            mesh.vertices[static_cast<size_t>(mesh.triangles[t + 1])] +
                            mesh.vertices[static_cast<size_t>(mesh.triangles[t + 2])]) / 3.0f;
    // The centre's y and z point away from the axis. The first triangle (5, 6, 0) has the normal
    // (1, 2, 2) and a centre with y = 1/3, z = 1, which gives 2/3 + 2 > 0.
    EXPECT_GT(glm::dot(n, Vector3(0, centre.y, centre.z)), 0) << t;
    EXPECT_GT(glm::dot(n, mesh.normals[static_cast<size_t>(mesh.triangles[t])]), 0) << t;
  }
  for (size_t v = 0; v < 10; ++v) {
    EXPECT_NEAR(glm::length(mesh.normals[v]), 1, 1e-5f);
    const Vector3 radial(0, mesh.vertices[v].y, mesh.vertices[v].z);
    EXPECT_GT(glm::dot(mesh.normals[v], radial), 0) << v;
  }
  // End faces: the left fan faces -x, the right one +x, matching their normals.
  for (size_t t = 24; t < 36; t += 3) EXPECT_LT(FaceNormal(mesh, t).x, 0) << t;
  for (size_t t = 36; t < 48; t += 3) EXPECT_GT(FaceNormal(mesh, t).x, 0) << t;
}

TEST_F(FourSegmentMeshTest, EndFacesMapOntoTheUpperCornerDiscs) {
  const size_t c = 10, d = 16;
  EXPECT_EQ(mesh.vertices[c], Vector3(1, 0, 0));
  EXPECT_EQ(mesh.uv[c], Vector2(0.1f, 0.9f));
  EXPECT_EQ(mesh.normals[c], Vector3(-1, 0, 0));
  EXPECT_EQ(mesh.vertices[d], Vector3(3, 0, 0));
  EXPECT_EQ(mesh.uv[d], Vector2(0.9f, 0.9f));
  EXPECT_EQ(mesh.normals[d], Vector3(1, 0, 0));
  for (size_t j = 0; j <= 4; ++j) {
    // The rim repeats the ring's positions as separate vertices, because the flat face needs its
    // own normals and texture coordinates.
    EXPECT_EQ(mesh.vertices[c + 1 + j], mesh.vertices[j]);
    EXPECT_EQ(mesh.vertices[d + 1 + j], mesh.vertices[5 + j]);
    const float a = 6.2831855f * static_cast<float>(j) / 4;
    // The disc's radius is 0.09 for both faces, though the rings have radius 2 and 1.
    EXPECT_NEAR(glm::distance(mesh.uv[c + 1 + j], Vector2(0.1f + 0.09f * std::cos(a), 0.9f + 0.09f * std::sin(a))),
                0, 1e-5f);
    EXPECT_NEAR(glm::distance(mesh.uv[d + 1 + j], Vector2(0.9f + 0.09f * std::cos(a), 0.9f + 0.09f * std::sin(a))),
                0, 1e-5f);
    EXPECT_EQ(mesh.uv2[c + 1 + j], Vector2(0));
    EXPECT_EQ(mesh.uv2[d + 1 + j], Vector2(0));
  }
  EXPECT_EQ((std::vector<int>(mesh.triangles.begin() + 24, mesh.triangles.begin() + 27)),
            (std::vector<int>{10, 11, 12}));
  // The last two indices are swapped compared with the left fan; that reverses the winding and
  // turns this face towards +x.
  EXPECT_EQ((std::vector<int>(mesh.triangles.begin() + 36, mesh.triangles.begin() + 39)),
            (std::vector<int>{16, 18, 17}));
}

// At radius 0 all 51 vertices of the ring coincide, so a normal derived from a vertex's distance
// to the axis would be 0 / 0. The unit length shows that the builder avoids this.
TEST(TurningMeshBuilderTest, RingOnTheAxisCollapsesButKeepsItsNormal) {
  const std::vector<Vector2> edge{{0, 0}, {1, 1}, {2, 1}};
  Mesh mesh;
  TurningMeshBuilder::BuildMesh(mesh, edge, Vector2(0), 2, 1, 50);
  for (size_t j = 0; j <= 50; ++j) {
    EXPECT_EQ(mesh.vertices[j], Vector3(0, 0, 0));
    EXPECT_NEAR(glm::length(mesh.normals[j]), 1, 1e-5f);
  }
}

TEST(TurningMeshBuilderTest, RebuildOfTheSameSizeReusesTheBuffers) {
  std::vector<Vector2> edge{{0, 1}, {0.5f, 0.8f}, {1, 1}};
  Mesh mesh;
  TurningMeshBuilder::BuildMesh(mesh, edge, Vector2(0), 1, 1, 50);
  // Equal addresses after the second build show that no buffer was reallocated. The version must
  // still rise, as the addresses no longer tell a reader that the contents changed.
  const Vector3* vertices = mesh.vertices.data();
  const int* indices = mesh.triangles.data();
  const uint64_t version = mesh.Version();
  edge[1].y = 0.6f;
  TurningMeshBuilder::BuildMesh(mesh, edge, Vector2(0), 1, 1, 50);
  EXPECT_EQ(mesh.vertices.data(), vertices);
  EXPECT_EQ(mesh.triangles.data(), indices);
  EXPECT_GT(mesh.Version(), version);
}

TEST(SinCosTableTest, FirstCountWinsAndEntriesCloseTheCircle) {
  SinCosTable::Calculate(50);
  // The table is shared by the whole process and an earlier test may have set its size, so the
  // count is read back instead of being taken as 50.
  const int n = SinCosTable::Count();
  SinCosTable::Calculate(n + 7);
  ASSERT_EQ(SinCosTable::Count(), n);
  EXPECT_EQ(SinCosTable::GetSinValue(0), 0.0f);
  EXPECT_EQ(SinCosTable::GetCosValue(0), 1.0f);
  // Entry n repeats entry 0, which lets a ring's seam column be looked up without wrapping the
  // index.
  EXPECT_NEAR(SinCosTable::GetSinValue(n), 0.0f, 1e-5f);
  EXPECT_NEAR(SinCosTable::GetCosValue(n), 1.0f, 1e-5f);
  // Rotation j turns the profile's radial direction onto column j's.
  for (int j = 0; j <= n; j += 5) {
    const Vector3 radial = SinCosTable::quaternions[static_cast<size_t>(j)] * Vector3(0, 1, 0);
    EXPECT_NEAR(glm::distance(radial, Vector3(0, SinCosTable::GetSinValue(j), SinCosTable::GetCosValue(j))), 0,
                1e-5f)
        << j;
  }
}

// The mesh a profile change leaves must be the one a whole build gives, to the bit.
void ExpectSameAsWholeBuild(const Mesh& mesh, std::span<const Vector2> edge, Vector2 base, const char* step) {
  Mesh whole;
  // Width, height and segment count must equal those of the mesh under test; the comparisons below
  // are exact, without a tolerance.
  TurningMeshBuilder::BuildMesh(whole, edge, base, 7.5f, 1.8f, 50);
  EXPECT_EQ(mesh.vertices, whole.vertices) << step;
  EXPECT_EQ(mesh.normals, whole.normals) << step;
  EXPECT_EQ(mesh.uv, whole.uv) << step;
  EXPECT_EQ(mesh.uv2, whole.uv2) << step;
  EXPECT_EQ(mesh.triangles, whole.triangles) << step;
  // The bounds come from the rings; they must be what a scan of every vertex finds.
  whole.RecalculateBounds();
  // With 50 segments the +y direction falls at step 12.5, between two columns, so the farthest
  // vertex stays a little short of the radius. Bounds that used the bare radius for y would not
  // match.
  EXPECT_EQ(mesh.bounds.center, whole.bounds.center) << step;
  EXPECT_EQ(mesh.bounds.extents, whole.bounds.extents) << step;
}

TEST(TurningMeshBuilderTest, ProfileChangesRewriteOnlyTheirRingsAndMatchAWholeBuild) {
  ManualClock clock;
  Scene scene(clock);
  SceneObject& log = scene.CreateObject("Log");
  log.transform().localPosition = Vector3(0.5f, 0.25f, 0);
  auto& wood = log.AddComponent<WoodShapeController>();
  wood.width = 7.5f;
  wood.height = 1.8f;
  log.AddComponent<MeshFilter>();
  auto& builder = log.AddComponent<TurningMeshBuilder>();
  // Has to run before the first SetEdge, so that the builder has its mesh and hears the update.
  builder.Initiate();
  std::vector<Vector2> edge;
  for (int k = 0; k < 40; ++k)
    edge.emplace_back(-3.0f + 0.15f * static_cast<float>(k), 1.0f + 0.3f * std::sin(static_cast<float>(k)));
  wood.SetEdge(edge);
  ExpectSameAsWholeBuild(*builder.mesh, edge, {0.5f, 0.25f}, "first");

  // Works out the iterator afresh for each use, because inserting may move the vector's storage.
  auto at = [&](int k) { return edge.begin() + k; };
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // The changes add up: each starts from the edge the one before left. Inserting three points
  // moves the later rings by 3 * 51 = 153 vertices, and a shift of the first point along the axis
  // alters the texture coordinate of every ring, as it is measured from there.
  const Change changes[] = {
      {"one point moves", [&] { edge[20].y -= 0.05f; }},
      {"a span grows", [&] { edge.insert(at(12), {{-1.1f, 0.7f}, {-1.08f, 0.68f}, {-1.05f, 0.7f}}); }},
      {"a span shrinks", [&] { edge.erase(at(25), at(31)); }},
      {"the last point moves", [&] { edge.back().y += 0.1f; }},
      {"the first point's radius", [&] { edge.front().y -= 0.1f; }},
      {"the first point's place along the axis", [&] { edge.front().x += 0.01f; }},
      {"the second and the second to last", [&] { edge[1].y += 0.01f, edge[edge.size() - 2].y += 0.01f; }},
      {"a cut off the end", [&] { edge.resize(edge.size() - 4); }},
      {"down to two points", [&] { edge.erase(at(1), edge.end() - 1); }},
      {"back to many", [&] {
         // Inserts before the last point, so both end points stay and the edge grows from 2 to 31
         // points.
         for (int k = 1; k < 30; ++k) edge.insert(edge.end() - 1, {-3.0f + 0.2f * static_cast<float>(k), 0.9f});
       }},
  };
  for (const Change& change : changes) {
    change.apply();
    wood.SetEdge(edge);
    ExpectSameAsWholeBuild(*builder.mesh, edge, {0.5f, 0.25f}, change.name);
  }

  // The same edge again changes nothing, so the drawing and the paint keep their copies.
  const uint64_t version = builder.mesh->Version();
  wood.SetEdge(edge);
  EXPECT_EQ(builder.mesh->Version(), version);

  // A mesh someone else wrote to is built again whole.
  builder.mesh->vertices[3] = Vector3(9);
  builder.mesh->MarkChanged();
  edge[5].y += 0.02f;
  wood.SetEdge(edge);
  ExpectSameAsWholeBuild(*builder.mesh, edge, {0.5f, 0.25f}, "after an outside write");
}

TEST(TurningMeshProjectionBuilderTest, SilhouetteMirrorsTheEdgeAcrossTheAxis) {
  ManualClock clock;
  Scene scene(clock);
  SceneObject& log = scene.CreateObject("Log");
  log.transform().localPosition = Vector3(1, 0.5f, 0);
  auto& wood = log.AddComponent<WoodShapeController>();
  SceneObject& top = scene.CreateObject("Top");
  top.AddComponent<MeshFilter>();
  auto& projection = top.AddComponent<TurningMeshProjectionBuilder>();
  projection.controller = &wood;
  // The frame lets the component create its mesh and subscribe to the controller, which must be
  // assigned by then.
  scene.Step(1 / 60.0f);
  ASSERT_TRUE(projection.mesh);
  EXPECT_EQ(top.GetComponent<MeshFilter>()->mesh, projection.mesh);

  const std::vector<Vector2> edge{{0, 1.5f}, {1, 1}, {2, 1.5f}};
  wood.SetEdge(edge);
  const Mesh& mesh = *projection.mesh;
  ASSERT_EQ(mesh.VertexCount(), 6);
  // Each point gives two vertices, 2i above the axis and 2i + 1 below. Point 1 is (1, 1) less the
  // base (1, 0.5), hence (0, 0.5) and (0, -0.5).
  EXPECT_EQ(mesh.vertices[2], Vector3(0, 0.5f, 0));
  EXPECT_EQ(mesh.vertices[3], Vector3(0, -0.5f, 0));
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}));

  const std::vector<Vector2> one{{0, 1}};
  wood.SetEdge(one);
  EXPECT_EQ(mesh.VertexCount(), 0);

  // Once the builder is gone the profile's updates no longer reach it.
  scene.Destroy(top);
  // The check waits for a frame after Destroy; a handler left in the event would be called on a
  // component that no longer exists.
  scene.Step(1 / 60.0f);
  EXPECT_TRUE(wood.ShapeUpdateEvent.Empty());
}

struct BarCase {
  int segment;
  int lastAngleDegrees;
};

class TurningShapeCreatorTest : public ::testing::TestWithParam<BarCase> {};

// The outline has segment + 1 arc points and two bottom corners. The arc's radius is half the
// width, 1, around (0.5, 3 + 0.25); the corners at x = -1 and 1 don't take the offset.
TEST_P(TurningShapeCreatorTest, ArcStepsInWholeDegrees) {
  const BarCase c = GetParam();
  ManualClock clock;
  Scene scene(clock);
  SceneObject& bar = scene.CreateObject("Bar");
  auto& collider = bar.AddComponent<PolygonCollider2D>();
  auto& creator = bar.AddComponent<TurningShapeCreator>();
  creator.offset = Vector2(0.5f, 0.25f);
  creator.segment = c.segment;
  creator.width = 2;
  creator.height = 3;
  scene.Step(1 / 60.0f);

  const auto points = collider.GetPath(0);
  ASSERT_EQ(static_cast<int>(points.size()), c.segment + 3);
  const float last = static_cast<float>(c.lastAngleDegrees) * kDeg2Rad;
  const Vector2 arcEnd = points[static_cast<size_t>(c.segment)];
  EXPECT_NEAR(arcEnd.x, 0.5f + std::cos(last), 1e-5f);
  EXPECT_NEAR(arcEnd.y, 3.25f + std::sin(last), 1e-5f);
  EXPECT_NEAR(points[0].x, 1.5f, 1e-6f);
  EXPECT_EQ(points[static_cast<size_t>(c.segment + 1)], Vector2(-1, 0));
  EXPECT_EQ(points[static_cast<size_t>(c.segment + 2)], Vector2(1, 0));
}

// The step is 180 / segment in whole degrees: 7 segments give 25, so the arc ends at 175, short of
// the half circle. With 0 segments there is no division by zero, just the single arc point at 0
// degrees.
INSTANTIATE_TEST_SUITE_P(Segments, TurningShapeCreatorTest,
                         ::testing::Values(BarCase{4, 180}, BarCase{7, 175}, BarCase{0, 0}));

}  // namespace
}  // namespace ws
