#include "board/DestructibleTerrain.h"

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/BlockColliderProxyPool.h"

namespace ws {
namespace {

using test::BoardFixture;

TEST(DestructibleTerrain, AFreshBoardIsOneSquareABlockWithWallsOnlyAroundTheGrid) {
  BoardFixture f;
  const DestructibleTerrain& t = f.terrain;
  EXPECT_EQ(t.blocks().size(), 100u);
  for (const DestructibleBlock& block : t.blocks()) ASSERT_EQ(block.polygonCount(), 1);
  EXPECT_EQ(t.faceMesh->VertexCount(), 400);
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
}

}  // namespace
}  // namespace ws
