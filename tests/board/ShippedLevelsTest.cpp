// Every level the game ships: it loads, its router path goes once round the
// outline, and a router driven along that path on a real board keeps the target
// (less the router's width) and lets everything else fall away.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <tuple>

#include "BoardFixture.h"
#include "ContactFixture.h"
#include "LevelFiles.h"
#include "board/LevelProperty.h"
#include "board/RouterPath.h"
#include "geometry/MoveAlongPath.h"

namespace ws {
namespace {

struct Mode {
  const char* folder;
  size_t minLayers, maxLayers;
};
constexpr Mode kModes[] = {{"woodcarve", 1, 3}, {"woodlaser", 2, 4}};

bool Inside(const std::vector<Vector2>& ring, Vector2 p) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
        p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
      inside = !inside;
  return inside;
}

float DistanceToRing(const std::vector<Vector2>& ring, Vector2 p) {
  float best = 1e9f;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
    const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::length(p - (a + t * (b - a))));
  }
  return best;
}

TEST(ShippedLevels, EveryLevelLoadsWithItsLayersAndARouterPathOnceRound) {
  std::set<std::string> ids;
  for (const Mode& mode : kModes) {
    const auto files = test::ShippedLevels(mode.folder);
    EXPECT_GE(files.size(), 12u) << mode.folder;
    for (const auto& file : files) {
      const auto level = LevelProperty::Load(file);
      ASSERT_TRUE(level) << file;
      EXPECT_TRUE(ids.insert(level->id).second) << "two levels named " << level->id;
      EXPECT_GE(level->points.size(), 20u) << file;
      EXPECT_LE(level->points.size(), 70u) << file;
      EXPECT_GE(level->maskPolygons.size(), mode.minLayers) << file;
      EXPECT_LE(level->maskPolygons.size(), mode.maxLayers) << file;
      EXPECT_GE(level->shadowPolygons.size(), 1u) << file;
      EXPECT_GE(level->decorPolygons.size(), 1u) << file;
      const auto shape = RouterPath::ShapePoints(level->points, level->TargetScale());
      const auto path = RouterPath::Build(shape, LevelProperty::kBoardSide);
      ASSERT_EQ(path.size(), shape.size() + 2) << file;
      EXPECT_EQ(path.front(), RouterPath::EntryStart(LevelProperty::kBoardSide));
      EXPECT_EQ(path[1], path.back()) << "the router ends where it entered: " << file;
      // Every outline point once: the shape's n - 1 distinct points between entry and exit.
      std::multiset<std::tuple<float, float>> visited, outline;
      for (size_t i = 2; i + 1 < path.size(); ++i) visited.insert({path[i].x, path[i].y});
      for (size_t i = 0; i + 1 < shape.size(); ++i) outline.insert({shape[i].x, shape[i].y});
      EXPECT_EQ(visited, outline) << file;
    }
  }
}

// The router at 5 units a second, one 60th of a second a stroke, from the entry
// start round the outline and back, on the board as the carve step lays it: what
// stays is the target less a band of the router's radius round its outline, and
// every piece let go lies outside the target.
void ExpectTheRouterKeepsTheTarget(const LevelProperty& level, const std::string& name) {
  test::ContactFixture f(ToolContactFeedback::kWoodCarve, false);  // what stays, not what touches
  const float s = level.TargetScale();
  const Vector2 offset = f.contact.offset;
  f.terrain.CalculateCenterBlockIndex(offset + s * level.center);
  MoveAlongPath router(RouterPath::Build(RouterPath::ShapePoints(level.points, s), f.terrain.width));
  router.SetAsStartPoint();
  while (!router.isCompleted) {
    const Vector2 from = router.currentPosition + offset;
    router.Move(5.0f / 60);
    f.contact.Clip(from, router.currentPosition + offset);
  }
  std::vector<Vector2> target;
  for (Vector2 p : level.points) target.push_back(s * p + offset);
  double area = 0, perimeter = 0;
  for (size_t i = 0; i < target.size(); ++i) {
    const Vector2 a = target[i], b = target[(i + 1) % target.size()];
    area += (static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x) / 2;
    perimeter += glm::length(b - a);
  }
  const double radius = f.cutter.radius;
  const double expected = area - perimeter * radius;
  const double kept = test::MaterialArea(f.terrain.blocks());
  // The shipped levels keep within 0.6 % of it.
  EXPECT_GT(kept, 0.98 * expected) << name << ": a part of the target fell away";
  EXPECT_LT(kept, 1.02 * expected) << name << ": material outside the target stayed";
  for (const DestructibleBlock& block : f.terrain.blocks())
    for (const IntPolygon& ring : block.polygons())
      for (IntPoint q : ring) {
        const Vector2 p = PolygonExtension::ToVector2(q);
        ASSERT_TRUE(Inside(target, p) && DistanceToRing(target, p) > radius - 0.1) << name << ": kept " << p.x << ", " << p.y;
      }
  EXPECT_FALSE(f.contact.detachedPieces.empty()) << name;
  for (const auto& piece : f.contact.detachedPieces)
    for (const DestructibleBlock& block : piece->blocks())
      for (const IntPolygon& ring : block.polygons())
        for (IntPoint q : ring) {
          const Vector2 p = PolygonExtension::ToVector2(q);
          ASSERT_FALSE(Inside(target, p) && DistanceToRing(target, p) > 0.05f) << name << ": a piece inside at " << p.x << ", " << p.y;
        }
}

TEST(ShippedLevels, TheRouterRoundKeepsTheTargetAndDropsTheRest) {
  for (const Mode& mode : kModes)
    for (const auto& file : test::ShippedLevels(mode.folder)) {
      const auto level = LevelProperty::Load(file);
      ASSERT_TRUE(level) << file;
      ExpectTheRouterKeepsTheTarget(*level, file.string());
    }
}

// Level files the game has never seen: blobs of 20 to 70 points round their centre,
// of any proportions, wound either way, starting anywhere.
TEST(UnseenLevels, AnyRealOutlineGetsItsPathOnceRoundAndKeepsItsTarget) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int n = 0; n < 40; ++n) {
    const int count = 20 + static_cast<int>(unit(random) * 51);
    const Vector2 size(60 + 140 * unit(random), 60 + 140 * unit(random));
    float phase[3], amplitude[3];
    for (int h = 0; h < 3; ++h) phase[h] = 2 * kPi * unit(random), amplitude[h] = 0.1f * unit(random);
    nlohmann::json points = nlohmann::json::array();
    const int first = static_cast<int>(unit(random) * count);
    const bool clockwise = n % 2 == 1;
    for (int k = 0; k < count; ++k) {
      const float a = 2 * kPi * static_cast<float>((first + (clockwise ? -k : k) + count) % count) / count;
      float r = 0.38f;
      for (int h = 0; h < 3; ++h) r += 0.38f * amplitude[h] * std::sin(static_cast<float>(h + 2) * a + phase[h]);
      points.push_back({r * size.x * std::cos(a), r * size.y * std::sin(a)});
    }
    const nlohmann::json file = {{"id", "unseen"}, {"spriteSize", {size.x, size.y}}, {"center", {0, 0}},
                                 {"points", points}, {"layers", nlohmann::json::array()}};
    const std::string name = "unseen " + std::to_string(n);
    const auto level = LevelProperty::Parse(file.dump(), name);
    ASSERT_TRUE(level) << name;
    const auto shape = RouterPath::ShapePoints(level->points, level->TargetScale());
    const auto path = RouterPath::Build(shape, LevelProperty::kBoardSide);
    ASSERT_EQ(path.size(), shape.size() + 2) << name;
    EXPECT_EQ(path[1], path.back()) << name;
    ExpectTheRouterKeepsTheTarget(*level, name);
  }
}

}  // namespace
}  // namespace ws
