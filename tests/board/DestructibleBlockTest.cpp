/*
 * Checks one board block in isolation, from the polygons it is given to the buffers and colliders
 * it builds from them. The outline is simplified first, and the sides shared with neighbouring
 * blocks are left out of its edge lines. Those lines then feed the wall mesh, through points that
 * carry normals, and the edge colliders borrowed from a pool. Some tests call the simplification
 * or the normal points directly, while others go through the block's update and read its buffers.
 * Coordinates are integers, a million to the board unit.
 */
#include "board/DestructibleBlock.h"

#include <gtest/gtest.h>

#include "board/BlockColliderProxyPool.h"
#include "board/BlockSimplification.h"
#include "board/NormalPoint.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonExtension.h"

namespace ws {
namespace {

constexpr int64_t kS = 3'000'000;  // a block of 3 units

// Counter-clockwise from the lower left corner, which keeps the material on the left of the
// outline.
IntPolygon Square(float x0, float y0, float side) {
  return PolygonExtension::ToPolygon(std::vector<Vector2>{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side},
                                                          {x0, y0 + side}});
}

// One block of a 10 x 10 grid and what it needs to update.
struct OneBlock {
  // The simplification gets the same grid position as the block, since it tells borders from inner
  // points by these bounds. The default (4, 4) has index 44 and covers 12 to 15 units on both
  // axes.
  explicit OneBlock(int x = 4, int y = 4) {
    block.Initialize(x, y, x + 10 * y);
    simplification.SetEpsilon(1.0f, 3.0f);
    simplification.SetBlockBounds(x, y, 10, 10, kS);
  }
  // True when the geometry was rebuilt, false when the outline was the same as before. Without a
  // pool the block is updated with no colliders.
  bool Update(const IntPolygons& polygons, BlockColliderProxyPool* pool = nullptr) {
    return block.UpdateGeometry(polygons, 1.0f, pool, simplification);
  }
  DestructibleBlock block;
  BlockSimplification simplification;
};

TEST(NormalPoint, ARightAngleSplitsAndAStraightRunDoesNot) {
  struct Case {
    const char* what;
    std::vector<Vector2> line;
    std::vector<int> shared;
  };
  // A split corner appears as two points marked 1 and 2, so three line points give four. The
  // gentle bend turns by about 27 degrees and keeps one point.
  const Case cases[] = {
      {"a 90 degree corner", {{0, 2}, {0, 0}, {2, 0}}, {0, 1, 2, 0}},
      {"a sharper corner", {{0, 2}, {0, 0}, {-2, 1}}, {0, 1, 2, 0}},
      {"a straight run", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {0, 0, 0, 0}},
      {"a gentle bend", {{0, 0}, {1, 0}, {2, 0.5f}}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<NormalPoint> points;
    NormalPoint::AppendLine(c.line, points);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same
    // count.
    ASSERT_EQ(points.size(), c.shared.size()) << c.what;
    for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].shared, c.shared[i]) << c.what << " point " << i;
  }
  // The corner's two vertices sit together, each with its own side's normal, facing out
  // of a counter-clockwise outline (material on the left of the line).
  std::vector<NormalPoint> corner;
  NormalPoint::AppendLine(std::vector<Vector2>{{0, 2}, {0, 0}, {2, 0}}, corner);
  EXPECT_EQ(corner[1].position, corner[2].position);
  EXPECT_EQ(corner[1].normal, Vector3(-1, 0, 0));
  EXPECT_EQ(corner[2].normal, Vector3(0, -1, 0));
  EXPECT_EQ(corner[0].normal, Vector3(-1, 0, 0));
  EXPECT_EQ(corner[3].normal, Vector3(0, -1, 0));
}

TEST(DestructibleBlock, ASplitCornerGetsNoWallQuadBetweenItsTwoVertices) {
  // The bottom-left block of the grid as a fresh board makes it (from the top-left
  // corner, counter-clockwise): its outline runs down the left side and along the bottom.
  OneBlock b(0, 0);
  // The right and top sides border other blocks, so only the three points from (0, 3) through (0,
  // 0) to (3, 0) remain as an edge line.
  b.Update({PolygonExtension::ToPolygon(std::vector<Vector2>{{0, 3}, {0, 0}, {3, 0}, {3, 3}})});
  ASSERT_EQ(b.block.edgeLines().Count(), 1);
  EXPECT_EQ(b.block.edgeLines().Line(0).size(), 3u);
  EXPECT_EQ(b.block.normalPoints().size(), 4u);
  // Each of the four points gives a vertex at z = 0 and one at z = depth. The corner owns vertices
  // 2, 3 and 4, 5 in the same place, so a quad joining them would have no width; the indices go
  // from the first four vertices straight to the last four.
  EXPECT_EQ(b.block.edgeVertexBuffer().size(), 8u);
  // Two quads: the left side and the bottom, none across the corner.
  EXPECT_EQ(b.block.edgeIndexBuffer(), (std::vector<int>{0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7}));
  EXPECT_EQ(b.block.edgeVertexBuffer()[1], Vector3(0, 3, 1)) << "walls run from z = 0 to z = depth";
  // The face: the square's points reversed, two triangles facing -z.
  EXPECT_EQ(b.block.faceVertexBuffer().size(), 4u);
  EXPECT_EQ(b.block.faceIndexBuffer().size(), 6u);
  for (const Vector3& n : b.block.faceNormalBuffer()) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(DestructibleBlock, SevenEdgeLinesGetFiveColliders) {
  ManualClock clock;
  Scene scene(clock);
  SceneObject& owner = scene.CreateObject("Colliders");
  BlockColliderProxyPool pool(owner);
  // Fewer than the five the block will take, so the pool has to grow during the update.
  pool.PreAllocate(3);
  OneBlock b;
  // Seven islands inside the block: seven closed lines.
  IntPolygons islands;
  // The squares are 0.2 wide and start 0.37 apart, leaving gaps of 0.17. The last ends at 14.62,
  // so none touches another or the block's border at 15.
  for (int i = 0; i < 7; ++i) islands.push_back(Square(12.2f + 0.37f * static_cast<float>(i), 13.0f, 0.2f));
  b.Update(islands, &pool);
  EXPECT_EQ(b.block.edgeLines().Count(), 7);
  EXPECT_EQ(b.block.colliderCount(), DestructibleBlock::maxColliderCount);
  EXPECT_EQ(pool.size(), 5) << "an empty pool grows";
  EXPECT_EQ(pool.availableCount(), 0);
  for (int i = 0; i < 5; ++i) {
    // Proxy i belongs to line i; the sixth and seventh lines go without a collider.
    const BlockColliderProxy& proxy = b.block.colliderProxy(i);
    EXPECT_TRUE(proxy.enabled);
    ASSERT_TRUE(proxy.collider);
    EXPECT_TRUE(proxy.collider->enabled());
    const auto line = b.block.edgeLines().Line(i);
    EXPECT_TRUE(std::equal(line.begin(), line.end(), proxy.collider->points().begin(),
                           proxy.collider->points().end()));
    EXPECT_EQ(line.front(), line.back()) << "an island's line is closed";
  }
  // Fewer lines give the surplus back.
  b.Update({islands[0], islands[1]}, &pool);
  EXPECT_EQ(b.block.colliderCount(), 2);
  EXPECT_EQ(pool.availableCount(), 3);
  int enabled = 0;
  for (int i = 0; i < pool.size(); ++i) enabled += pool.proxy(i).collider->enabled() ? 1 : 0;
  // Counted over the whole pool, this shows that the three returned colliders were also switched
  // off.
  EXPECT_EQ(enabled, 2);
  // Released, the block gives everything back.
  b.block.Release(&pool);
  EXPECT_EQ(pool.availableCount(), 5);
  EXPECT_EQ(b.block.polygonCount(), 0);
}

TEST(DestructibleBlock, AnUnchangedOutlineRebuildsNothing) {
  OneBlock b;
  const IntPolygons notch = {PolygonExtension::ToPolygon(
      std::vector<Vector2>{{12, 12}, {15, 12}, {15, 15}, {14, 15}, {13.5f, 14}, {13, 15}, {12, 15}})};
  EXPECT_TRUE(b.Update(notch));
  const std::vector<Vector3> face = b.block.faceVertexBuffer();
  EXPECT_FALSE(b.Update(notch));
  EXPECT_EQ(b.block.faceVertexBuffer(), face);
  // Its own polygons as input are safe.
  const IntPolygons own(b.block.polygons().begin(), b.block.polygons().end());
  // The input here is a view of the block's own storage, so the update must not overwrite it while
  // reading; the copy taken beforehand is what the result is compared with.
  EXPECT_FALSE(b.block.UpdateGeometry(b.block.polygons(), 1.0f, nullptr, b.simplification));
  EXPECT_EQ(IntPolygons(b.block.polygons().begin(), b.block.polygons().end()), own);
}

TEST(BlockSimplification, NeverRemovesAPointOnOrNearABorder) {
  OneBlock b;  // block (4, 4): [12, 15] x [12, 15], epsilon 0.03 units
  struct Case {
    const char* what;
    std::vector<Vector2> run;
    int removed;
  };
  // Wobbles of 0.01 are below the epsilon of 0.03, so the first run loses its three inner points.
  // The next two are just as straight but lie on or within 0.02 of a border, where neighbouring
  // blocks must keep matching points. The last bends by 0.2.
  const Case cases[] = {
      {"a nearly straight run in the middle", {{12.5f, 13}, {13, 13.01f}, {13.5f, 13}, {14, 13.005f}, {14.5f, 13}}, 3},
      {"the same run on the bottom border", {{12.5f, 12}, {13, 12.01f}, {13.5f, 12}, {14, 12.005f}, {14.5f, 12}}, 0},
      {"the same run just inside the right border",
       {{14.99f, 12.5f}, {14.98f, 13}, {14.99f, 13.5f}, {14.985f, 14}, {14.99f, 14.5f}}, 0},
      {"a run that bends by more than epsilon", {{12.5f, 13}, {13.5f, 13.2f}, {14.5f, 13}}, 0},
  };
  for (const Case& c : cases) {
    const IntPolygon run = PolygonExtension::ToPolygon(c.run);
    std::vector<uint8_t> mask(run.size(), 0);
    int removed = 0;
    b.simplification.RamerDouglasPeucker(run, mask, 0, static_cast<int>(run.size()) - 1, removed);
    EXPECT_EQ(removed, c.removed) << c.what;
    // A zero in the mask means the point is kept.
    EXPECT_EQ(mask.front() + mask.back(), 0) << c.what << ": the ends stay";
  }
}

TEST(BlockSimplification, TheGridsOuterEdgesAreNeverSeams) {
  BlockSimplification s;
  s.SetBlockBounds(0, 9, 10, 10, kS);
  // Block (0, 9) touches the grid's left and top edges. Those two bounds are pushed out by one
  // block, to -1 and 11 blocks instead of 0 and 10, so no point on the outer edge can match them.
  EXPECT_EQ(s.currentLowerPoint, (IntPoint{-kS, 9 * kS}));
  EXPECT_EQ(s.currentUpperPoint, (IntPoint{kS, 11 * kS}));
  EXPECT_EQ(s.GetMask({0, 10 * kS}), 0) << "the board's top-left corner is outline on both sides";
  EXPECT_EQ(s.GetMask({kS, 9 * kS}), BlockSimplification::kRight | BlockSimplification::kBottom);
  s.SetEpsilon(1.0f, 3.0f);
  // 1 percent of a 3-unit block is 0.03 units, or 30,000 in integer coordinates.
  EXPECT_EQ(s.epsilon, 30'000);
}

TEST(BlockSimplification, AnIslandIsOneClosedLine) {
  OneBlock b;
  IntPolygon out;
  EdgeLines lines;
  // Starts at a value the check below would reject, so a zero proves that the call wrote it.
  int mask = -1;
  b.simplification.Execute(Square(13, 13, 1), out, lines, mask);
  EXPECT_EQ(mask, 0);
  ASSERT_EQ(lines.Count(), 1);
  // Four corners plus the first one repeated to close the line.
  EXPECT_EQ(lines.Line(0).size(), 5u);
  EXPECT_EQ(lines.Line(0).front(), lines.Line(0).back());
}

}  // namespace
}  // namespace ws
