#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "PaintScene.h"

namespace ws::paint_test {
namespace {

bool SameTexel(const PaintTexel& a, const PaintTexel& b) {
  return a.index == b.index && std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.normal, &b.normal, sizeof a.normal) == 0;
}

// The two maps hold the same texels in the same orders, and the same regions.
void ExpectSameMap(const PaintPositionMap& got, const PaintPositionMap& want) {
  ASSERT_EQ(got.width(), want.width());
  ASSERT_EQ(got.Texels().size(), want.Texels().size());
  ASSERT_GT(want.Texels().size(), 1000u);
  for (size_t i = 0; i < want.Texels().size(); ++i) ASSERT_TRUE(SameTexel(got.Texels()[i], want.Texels()[i])) << i;
  ASSERT_EQ(got.TileTexels().size(), want.TileTexels().size());
  for (size_t i = 0; i < want.TileTexels().size(); ++i) ASSERT_TRUE(SameTexel(got.TileTexels()[i], want.TileTexels()[i])) << i;
  ASSERT_EQ(got.Tiles().size(), want.Tiles().size());
  for (size_t i = 0; i < want.Tiles().size(); ++i) {
    EXPECT_EQ(got.Tiles()[i].first, want.Tiles()[i].first);
    EXPECT_EQ(got.Tiles()[i].count, want.Tiles()[i].count);
  }
}

struct PrepareCase {
  const char* name;
  bool changeShapeAfter;  // the shape moves on after the build was started
  int updateSize;         // the size the stamps ask for
};

class PreparedMapTest : public ::testing::TestWithParam<PrepareCase> {};

// Whatever happened after Prepare, Update leaves the map of the mesh as it is now, at the size asked.
TEST_P(PreparedMapTest, UpdateGivesTheMapOfTheShapeAsItIs) {
  const PrepareCase c = GetParam();
  Mesh mesh;
  std::mt19937 shape(8);
  BuildRandomPiece(mesh, shape, 6);
  PaintPositionMap prepared;
  prepared.Prepare(mesh, 512, 512);
  EXPECT_TRUE(prepared.Pending());
  if (c.changeShapeAfter) {
    for (Vector3& v : mesh.vertices) v.y *= 1.2f;
    mesh.MarkChanged();
  }
  EXPECT_TRUE(prepared.Update(mesh, c.updateSize, c.updateSize));
  EXPECT_FALSE(prepared.Pending());
  EXPECT_EQ(prepared.BuildCount(), 1);
  PaintPositionMap direct;
  direct.Update(mesh, c.updateSize, c.updateSize);
  ExpectSameMap(prepared, direct);
  // Prepared again for the shape it holds: nothing to do.
  prepared.Prepare(mesh, c.updateSize, c.updateSize);
  EXPECT_FALSE(prepared.Pending());
  EXPECT_FALSE(prepared.Update(mesh, c.updateSize, c.updateSize));
}

INSTANTIATE_TEST_SUITE_P(Cases, PreparedMapTest,
                         ::testing::Values(PrepareCase{"Unchanged", false, 512}, PrepareCase{"ShapeChanged", true, 512},
                                           PrepareCase{"OtherSize", false, 256}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stamp that comes while the map is still being built waits for it and paints what a
// stamp on a map built in place paints.
TEST(PreparedMapTest, AStampBeforeTheBuildEndsPaintsAsWithoutIt) {
  PaintScene prepared;
  std::mt19937 shape(12);
  BuildRandomPiece(prepared.mesh, shape, 7);
  PaintPass::PrepareUVSpace(prepared.mesh, prepared.brush, prepared.paint);
  ASSERT_TRUE(prepared.Shader().positionMap().Pending());
  prepared.StampScreen({270, 585}, 160, Color(0.8f, 0.3f, 0.1f, 1), 30);
  EXPECT_FALSE(prepared.Shader().positionMap().Pending());
  Texture2D got(512, 512);
  Graphics::CopyTexture(prepared.paint, got);

  PaintScene direct;
  direct.mesh = prepared.mesh;
  direct.StampScreen({270, 585}, 160, Color(0.8f, 0.3f, 0.1f, 1), 30);
  EXPECT_GT(CountDifferent(got, RenderTexture(512, 512)), 500);
  EXPECT_TRUE(SameTexels(got, direct.paint)) << CountDifferent(got, direct.paint);
}

}  // namespace
}  // namespace ws::paint_test
