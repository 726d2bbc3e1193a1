#include <gtest/gtest.h>

#include <vector>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "woodcarve/ClipPointCollection.h"

namespace ws::test {
namespace {

struct GridCase {
  const char* name;
  int resolution;
  Vector2 offset;
  float padding;
  int count;
  // Point i + resolution * j expected at offset + (i, j) * padding.
  int i, j;
};

class ClipPointGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(ClipPointGrid, SpawnsASquareGridRowByRowAllUnmarked) {
  const GridCase& c = GetParam();
  ManualClock clock;
  Scene scene(clock);
  auto& points = scene.CreateObject("Points").AddComponent<ClipPointCollection>();
  points.resolution = c.resolution;
  points.offset = c.offset;
  points.padding = c.padding;
  points.clipCount = 7;  // left over from a collection before
  points.Spawn();
  EXPECT_EQ(points.count, c.count);
  EXPECT_EQ(points.clipCount, 0);
  ASSERT_EQ(points.points.size(), static_cast<size_t>(c.count));
  ASSERT_EQ(points.clipBuffers.size(), static_cast<size_t>(c.count));
  for (bool marked : points.clipBuffers) EXPECT_FALSE(marked);
  if (c.count > 0) {
    const Vector2 p = points.points[static_cast<size_t>(c.i + c.resolution * c.j)];
    EXPECT_FLOAT_EQ(p.x, c.offset.x + static_cast<float>(c.i) * c.padding);
    EXPECT_FLOAT_EQ(p.y, c.offset.y + static_cast<float>(c.j) * c.padding);
  }
  EXPECT_EQ(points.IsClear(), c.count == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, ClipPointGrid,
    ::testing::Values(GridCase{"Default", 10, {1.5f, 1.5f}, 3, 100, 3, 7},
                      GridCase{"LastPoint", 10, {1.5f, 1.5f}, 3, 100, 9, 9},
                      GridCase{"One", 1, {4, 5}, 2, 1, 0, 0},
                      GridCase{"Offcentre", 4, {-2, 10}, 0.5f, 16, 3, 1},
                      // Nothing to pass over: clean at once.
                      GridCase{"Empty", 0, {0, 0}, 1, 0, 0, 0},
                      // A broken value gives no points rather than a grid that can never be cleared.
                      GridCase{"Negative", -3, {0, 0}, 1, 0, 0, 0},
                      GridCase{"Huge", 100000, {0, 0}, 1, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipPointCollection, ClipMarksEachPointStrictlyInsideTheRadiusOnce) {
  ManualClock clock;
  Scene scene(clock);
  auto& points = scene.CreateObject("Points").AddComponent<ClipPointCollection>();
  points.resolution = 3;
  points.offset = {0, 0};
  points.padding = 1;
  points.Spawn();

  // Distance exactly 1 to the four neighbours: not inside.
  points.Clip({1, 1}, 1);
  EXPECT_EQ(points.clipCount, 1);
  EXPECT_TRUE(points.clipBuffers[4]);
  // Again, a little wider: the centre is not counted twice.
  points.Clip({1, 1}, 1.01f);
  EXPECT_EQ(points.clipCount, 5);
  for (int k : {1, 3, 5, 7}) EXPECT_TRUE(points.clipBuffers[static_cast<size_t>(k)]) << k;
  EXPECT_FALSE(points.IsClear());
  points.Clip({0, 0}, 0.5f);
  points.Clip({2, 0}, 0.5f);
  points.Clip({0, 2}, 0.5f);
  EXPECT_FALSE(points.IsClear());
  points.Clip({2, 2}, 0.5f);
  EXPECT_EQ(points.clipCount, 9);
  EXPECT_TRUE(points.IsClear());
  // A fresh grid has to be cleared anew.
  points.Spawn();
  EXPECT_FALSE(points.IsClear());
}

}  // namespace
}  // namespace ws::test
