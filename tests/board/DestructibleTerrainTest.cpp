#include "board/DestructibleTerrain.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "board/BlockColliderProxyPool.h"
#include "board/BlockMeshLayout.h"
#include "board/IClip.h"
#include "engine/Random.h"
#include "geometry/PolygonClipper.h"

namespace ws {
namespace {

using test::BoardFixture;
using test::MaterialArea;

// A shape that claims to touch exactly one block: the blocks it reaches are the test's choice.
struct SquareOverBlock : IClip {
  SquareOverBlock(float x0, float y0, float x1, float y1, Vector2 onlyBlockCentre)
      : ring{PolygonExtension::ToVector2i(Vector2(x0, y0)), PolygonExtension::ToVector2i(Vector2(x1, y0)),
             PolygonExtension::ToVector2i(Vector2(x1, y1)), PolygonExtension::ToVector2i(Vector2(x0, y1))},
        bounds{{x0, y0}, {x1, y1}},
        centre(onlyBlockCentre) {}
  ClipBounds GetBounds() const override { return bounds; }
  const IntPolygon& GetVertices() const override { return ring; }
  bool CheckBlockOverlapping(Vector2 p, float) const override { return p == centre; }
  IntPolygon ring;
  ClipBounds bounds;
  Vector2 centre;
};

void ExpectSameMesh(const Mesh& a, const Mesh& b) {
  EXPECT_EQ(a.vertices, b.vertices);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.uv, b.uv);
  EXPECT_EQ(a.triangles, b.triangles);
  EXPECT_EQ(a.bounds.center, b.bounds.center);
  EXPECT_EQ(a.bounds.extents, b.bounds.extents);
}

std::vector<IntPolygons> PolygonsOf(const DestructibleTerrain& t) { return t.GetPolygonData().data; }

TEST(DestructibleTerrain, AFreshBoardIsOneSquareABlockWithWallsOnlyAroundTheGrid) {
  BoardFixture f;
  const DestructibleTerrain& t = f.terrain;
  EXPECT_EQ(t.blocks().size(), 100u);
  for (const DestructibleBlock& block : t.blocks()) ASSERT_EQ(block.polygonCount(), 1);
  EXPECT_EQ(t.faceMesh->VertexCount(), 400);
  // The wood's picture spans the board once, flat on the face, along and down the walls.
  ASSERT_EQ(t.faceMesh->uv.size(), 400u);
  for (size_t i = 0; i < t.faceMesh->vertices.size(); ++i)
    EXPECT_EQ(t.faceMesh->uv[i], Vector2(t.faceMesh->vertices[i]) * BlockMeshLayout::kUvPerUnit) << i;
  ASSERT_EQ(t.edgeMesh->uv.size(), t.edgeMesh->vertices.size());
  for (size_t i = 0; i < t.edgeMesh->vertices.size(); ++i) {
    const Vector3 v = t.edgeMesh->vertices[i];
    EXPECT_EQ(t.edgeMesh->uv[i], Vector2(v.x + v.y, v.z) * BlockMeshLayout::kUvPerUnit) << i;
  }
  EXPECT_EQ(t.faceMesh->triangles.size(), 200u * 3);
  EXPECT_EQ(t.width, 30.0f);
  EXPECT_EQ(t.GetSize(), Vector3(30, 30, 1));
  // Every wall vertex stands on the grid's outer edge.
  ASSERT_GT(t.edgeMesh->VertexCount(), 0);
  for (const Vector3& v : t.edgeMesh->vertices) {
    const bool outer = v.x == 0 || v.x == 30 || v.y == 0 || v.y == 30;
    ASSERT_TRUE(outer) << v.x << ", " << v.y;
  }
  // 36 blocks on the rim: 32 with one wall quad, 4 corners with two.
  EXPECT_EQ(t.edgeMesh->triangles.size(), (32u * 1 + 4u * 2) * 6);
  // One collider per edge line: a line a rim block, two in the top-left corner, where
  // the block's outline starts between its two outer sides. The pool holds one a block.
  ASSERT_NE(t.colliderProxyPool(), nullptr);
  EXPECT_EQ(t.blocks()[90].edgeLines().Count(), 2);
  EXPECT_EQ(t.colliderProxyPool()->size(), 100);
  EXPECT_EQ(t.colliderProxyPool()->availableCount(), 100 - 37);
}

TEST(DestructibleTerrain, ResultComparesOnlyHowManyPolygonsAndPointsTheTouchedBlocksHold) {
  BoardFixture f;
  // A notch bitten out of the top edge adds points.
  EXPECT_TRUE(f.Stroke({4.5f, 32}, {4.5f, 29}));
  // The same stroke again removes nothing new.
  EXPECT_FALSE(f.Stroke({4.5f, 32}, {4.5f, 29}));
  // Shaving the whole top row leaves every top block a rectangle of four points:
  // material is gone, yet no count changed.
  const double before = MaterialArea(f.terrain.blocks());
  EXPECT_FALSE(f.Stroke({-5, 30.2f}, {35, 30.2f}));
  EXPECT_LT(MaterialArea(f.terrain.blocks()), before - 1);
  // Splitting a block's polygon in two changes its count.
  EXPECT_TRUE(f.Stroke({13.5f, 10}, {13.5f, 14}));
  // A block cut away whole says nothing.
  SquareOverBlock wholeBlock(-1, -1, 3.5f, 3.5f, {1.5f, 1.5f});
  bool result = true;
  EXPECT_TRUE(f.terrain.ExecuteClip(wholeBlock, ClipType::Difference, result));
  EXPECT_FALSE(result);
  EXPECT_EQ(f.terrain.blocks()[0].polygonCount(), 0);
}

TEST(DestructibleTerrain, ACircleOffTheBoardChangesNothing) {
  for (const Vector2 centre : {Vector2(-5, -5), Vector2(40, 15), Vector2(-0.7f, 15), Vector2(15, 30.7f)}) {
    BoardFixture f;
    f.cutter.radius = 0.6f;
    const uint64_t face = f.terrain.faceMesh->Version(), walls = f.terrain.edgeMesh->Version();
    const auto before = PolygonsOf(f.terrain);
    EXPECT_FALSE(f.cutter.Clip(centre)) << centre.x << ", " << centre.y;
    EXPECT_EQ(f.terrain.faceMesh->Version(), face);
    EXPECT_EQ(f.terrain.edgeMesh->Version(), walls);
    EXPECT_EQ(PolygonsOf(f.terrain), before);
  }
}

TEST(DestructibleTerrain, ASnapshotRestoresTheFreshBoardAnyNumberOfTimes) {
  BoardFixture f;
  const DestructibleTerrain::PolygonData fresh = f.terrain.GetPolygonData();
  const Mesh freshFace = *f.terrain.faceMesh, freshWalls = *f.terrain.edgeMesh;
  for (int round = 0; round < 3; ++round) {
    f.Stroke({2, 2}, {28, 25});
    f.Stroke({28, 2}, {5, 27.5f + static_cast<float>(round)});
    ASSERT_NE(PolygonsOf(f.terrain), fresh.data);
    f.terrain.SetPolygonData(fresh);
    EXPECT_EQ(PolygonsOf(f.terrain), fresh.data) << "round " << round;
    ExpectSameMesh(*f.terrain.faceMesh, freshFace);
    ExpectSameMesh(*f.terrain.edgeMesh, freshWalls);
    const BlockColliderProxyPool& pool = *f.terrain.colliderProxyPool();
    EXPECT_EQ(pool.size() - pool.availableCount(), 37) << "every collider a cut lent is back";
  }
  // The copy itself was only read.
  BoardFixture other;
  EXPECT_EQ(fresh.data, PolygonsOf(other.terrain));
}

TEST(DestructibleTerrain, ACopyOfAnotherGridIsRefusedAndTheBoardKept) {
  BoardFixture f;
  f.Stroke({2, 2}, {28, 25});
  const auto cut = PolygonsOf(f.terrain);
  BoardFixture small(4);
  f.terrain.SetPolygonData(small.terrain.GetPolygonData());
  EXPECT_EQ(PolygonsOf(f.terrain), cut);
}

// The cut reaches every block the shape touches: with no simplification the board's
// material is exactly the fresh board minus the shape.
TEST(DestructibleTerrain, ACutRemovesExactlyTheShapeFromTheBoard) {
  struct Case {
    const char* what;
    float blockSize;
    float radius;
    Vector2 a, b;
  };
  const Case cases[] = {
      {"a long diagonal stroke", 3, 0.6f, {-2, 1}, {29, 33}},
      {"a stroke of no length", 3, 0.6f, {14.2f, 9.1f}, {14.2f, 9.1f}},
      {"a circle much wider than the blocks", 1, 2.2f, {4.5f, 5.5f}, {4.5f, 5.5f}},
      {"a stroke across a seam", 3, 0.6f, {8.5f, 4}, {9.5f, 4.2f}},
  };
  for (const Case& c : cases) {
    BoardFixture f(10, c.blockSize);
    f.terrain.simplifyEpsilonPercent = 0;
    f.terrain.Initialize();
    f.cutter.radius = c.radius;
    if (c.a == c.b && c.radius > c.blockSize)
      f.cutter.BuildVertices(c.a);
    else
      f.cutter.BuildVertices(c.a, c.b);
    bool result = false;
    f.terrain.ExecuteClip(f.cutter, ClipType::Difference, result);
    EXPECT_TRUE(result) << c.what;

    const float side = 10 * c.blockSize;
    PolygonClipper clipper;
    clipper.AddPolygon(PolygonExtension::ToPolygon(std::vector<Vector2>{{0, 0}, {side, 0}, {side, side}, {0, side}}),
                       PolyType::Subject);
    clipper.AddPolygon(f.cutter.vertices, PolyType::Clip);
    IntPolygons expected;
    clipper.Execute(ClipType::Difference, expected);
    double expectedArea = 0;
    for (const IntPolygon& ring : expected) expectedArea += test::SignedArea2(ring) / 2;
    EXPECT_NEAR(MaterialArea(f.terrain.blocks()), expectedArea, 1e-3) << c.what;
  }
}

TEST(DestructibleTerrain, ACutIntoTwoKeepsTheCentresPartAndReleasesTheOther) {
  BoardFixture f;
  f.terrain.detachable = true;
  f.terrain.CalculateCenterBlockIndex({22, 15});
  EXPECT_EQ(f.terrain.centerBlockIndex, 7 + 10 * 5);
  const double whole = MaterialArea(f.terrain.blocks());
  f.Stroke({15, -3}, {15, 12});
  EXPECT_TRUE(f.pieces.empty()) << "still joined above";
  f.Stroke({15, 12}, {15, 33});
  ASSERT_EQ(f.pieces.size(), 1u);
  EXPECT_EQ(f.terrain.currentRegionCount, 2);
  const WoodBoardDetachedPiece& piece = *f.pieces[0];
  for (const DestructibleBlock& block : f.terrain.blocks())
    for (const IntPolygon& ring : block.polygons())
      for (const IntPoint p : ring) ASSERT_GT(p.x, 15'000'000);
  for (const DestructibleBlock& block : piece.blocks())
    for (const IntPolygon& ring : block.polygons())
      for (const IntPoint p : ring) ASSERT_LT(p.x, 15'000'000);
  const double kept = MaterialArea(f.terrain.blocks()), freed = MaterialArea(piece.blocks());
  EXPECT_NEAR(kept, freed, 0.5);
  EXPECT_NEAR(kept + freed, whole - 30 * 1.2, 0.5);
  EXPECT_NEAR(piece.center.x, 7.5f, 1e-4);
  EXPECT_NEAR(piece.center.y, 15, 1e-4);
  // The piece shows where its material was and has a mesh of its own.
  EXPECT_EQ(piece.transform().localPosition, f.board.transform().localPosition);
  EXPECT_GT(piece.faceMesh->VertexCount(), 0);
  EXPECT_GT(piece.edgeMesh->VertexCount(), 0);
  // The kept half's colliders are the right half's outline only.
  const BlockColliderProxyPool& pool = *f.terrain.colliderProxyPool();
  for (int i = 0; i < pool.size(); ++i) {
    if (!pool.proxy(i).enabled) continue;
    for (const Vector2 p : pool.proxy(i).collider->points()) ASSERT_GT(p.x, 15.0f);
  }
}

TEST(DestructibleTerrain, ACutThroughTheCentreBlockKeepsEitherPartAtRandom) {
  bool keptLeft = false, keptRight = false;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    Random::InitState(seed);
    BoardFixture f;
    f.terrain.detachable = true;
    f.terrain.CalculateCenterBlockIndex({16, 15});  // the stroke at x = 16.5 runs through this block
    f.Stroke({16.5f, -3}, {16.5f, 33});
    ASSERT_EQ(f.pieces.size(), 1u);
    const bool left = f.terrain.blocks()[0].polygonCount() == 1;
    (left ? keptLeft : keptRight) = true;
  }
  EXPECT_TRUE(keptLeft);
  EXPECT_TRUE(keptRight);
}

TEST(DestructibleTerrain, WithoutATemplateCutOffMaterialIsGone) {
  BoardFixture f;
  f.terrain.detachable = true;
  f.terrain.pieceTemplate = nullptr;
  f.terrain.CalculateCenterBlockIndex({22, 15});
  f.Stroke({15, -3}, {15, 33});
  EXPECT_TRUE(f.pieces.empty());
  for (const DestructibleBlock& block : f.terrain.blocks())
    if (block.x < 5) EXPECT_EQ(block.polygonCount(), 0);
}

TEST(DestructibleTerrain, AnEmptyCentreBlockLetsEveryRegionGo) {
  BoardFixture f;
  f.terrain.detachable = true;
  f.terrain.CalculateCenterBlockIndex({1.5f, 1.5f});
  SquareOverBlock wholeBlock(-1, -1, 3.5f, 3.5f, {1.5f, 1.5f});
  bool result = false;
  f.terrain.ExecuteClip(wholeBlock, ClipType::Difference, result);
  f.Stroke({15, -3}, {15, 33});
  EXPECT_EQ(f.pieces.size(), 2u);
  EXPECT_EQ(MaterialArea(f.terrain.blocks()), 0);
}

TEST(DestructibleTerrain, AStrokeThatReleasesAPieceCanCutItInTheSameCall) {
  BoardFixture f;
  f.terrain.detachable = true;
  f.terrain.CalculateCenterBlockIndex({22, 15});
  f.Stroke({15, -3}, {15, 33});
  ASSERT_EQ(f.pieces.size(), 1u);
  WoodBoardDetachedPiece& piece = *f.pieces[0];
  const double before = MaterialArea(piece.blocks());
  bool result = false;
  f.cutter.BuildVertices({5, -3}, {5, 33});
  EXPECT_TRUE(piece.ExecuteClip(f.cutter, ClipType::Difference, result));
  EXPECT_TRUE(result);
  EXPECT_NEAR(MaterialArea(piece.blocks()), before - 30 * 1.2, 0.5);
}

// The meshes a stroke leaves, written only where blocks changed, are the meshes a
// rebuild from every block gives.
TEST(DestructibleTerrain, AStrokesMeshesEqualAWholeRebuild) {
  Random::InitState(7);
  BoardFixture f(12, 2.5f);
  f.terrain.detachable = true;
  f.terrain.CalculateCenterBlockIndex({15, 15});
  Vector2 p(-2, 16);
  for (int i = 0; i < 160; ++i) {
    // A wandering stroke that leaves the board now and then and cuts pieces off.
    const Vector2 q(std::clamp(p.x + Random::Range(-2.5f, 3.0f), -3.0f, 33.0f),
                    std::clamp(p.y + Random::Range(-3.0f, 3.0f), -3.0f, 33.0f));
    f.Stroke(p, q);
    p = q;
    if (i % 20 != 19) continue;
    const Mesh face = *f.terrain.faceMesh, walls = *f.terrain.edgeMesh;
    f.terrain.UpdateMesh();
    ExpectSameMesh(face, *f.terrain.faceMesh);
    ExpectSameMesh(walls, *f.terrain.edgeMesh);
  }
  EXPECT_FALSE(f.pieces.empty());
  // The walls' normals are the engine's for the whole mesh, as if it recomputed them.
  Mesh recomputed = *f.terrain.edgeMesh;
  recomputed.RecalculateNormals();
  EXPECT_EQ(recomputed.normals, f.terrain.edgeMesh->normals);
  // A piece's meshes, cut after it left, equal a rebuild of it too.
  for (WoodBoardDetachedPiece* piece : f.pieces) {
    f.cutter.BuildVertices({0, 0}, {30, 30});
    bool result = false;
    piece->ExecuteClip(f.cutter, ClipType::Difference, result);
    const Mesh face = *piece->faceMesh;
    std::vector<DestructibleBlock> blocks(piece->blocks().begin(), piece->blocks().end());
    BlockMeshLayout layout(BlockMeshLayout::Part::Face);
    Mesh rebuilt;
    layout.Rebuild(rebuilt, blocks);
    ExpectSameMesh(face, rebuilt);
  }
}

}  // namespace
}  // namespace ws
