#include <gtest/gtest.h>

#include <vector>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonExtension.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodShapeController.h"

namespace ws {
namespace {

IntPolygon Rect(float x0, float x1, float y0, float y1) {
  const std::vector<Vector2> points{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  return PolygonExtension::ToPolygon(points);
}

std::vector<SceneObject*> Chips(const Scene& scene) {
  std::vector<SceneObject*> out;
  for (const auto& o : scene.objects())
    if (o->name == "DetachedSubject" && !o->IsDestroying()) out.push_back(o.get());
  return out;
}

// A 1 x 1 log at the origin with its collider on a child object and a mesh builder beside it.
class WoodProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    wood.width = 1;
    wood.height = 1;
    wood.edgeCollider2D = &collider;
    log.AddComponent<MeshFilter>();
    log.AddComponent<MeshRenderer>();
    builder.Initiate();
    wood.ShapeUpdateEvent.Add([this] { ++updates; });
    wood.ClearEvent = [this] { ++clears; };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60.0);
      scene.Step(1.0f / 60.0f);
    }
  }
  void ExpectColliderMatchesEdge() {
    const auto& edge = wood.Edge();
    auto points = collider.points();
    ASSERT_EQ(points.size(), edge.size() + 2);
    EXPECT_EQ(points.front(), Vector2(edge.front().x, 0));
    EXPECT_EQ(points.back(), Vector2(edge.back().x, 0));
    for (size_t i = 0; i < edge.size(); ++i) EXPECT_EQ(points[i + 1], Vector2(edge[i].x, -edge[i].y)) << i;
  }

  ManualClock clock;
  Scene scene{clock};
  SceneObject& log = scene.CreateObject("Log");
  SceneObject& colliderObject = scene.CreateObject("LogCollider", &log.transform());
  EdgeCollider2D& collider = colliderObject.AddComponent<EdgeCollider2D>();
  WoodShapeController& wood = log.AddComponent<WoodShapeController>();
  TurningMeshBuilder& builder = log.AddComponent<TurningMeshBuilder>();
  int updates = 0;
  int clears = 0;
};

TEST_F(WoodProfileTest, FreshLogHasRoundedCornersAndAClosedCollider) {
  wood.InitOrResetState();

  ASSERT_TRUE(wood.polygon);
  EXPECT_EQ(*wood.polygon,
            (IntPolygon{{-500000, 0}, {-500000, -1000000}, {500000, -1000000}, {500000, 0}}));
  const std::vector<Vector2> expected{
      {-0.5f, 0.975f},      {-0.497222f, 0.988889f}, {-0.488889f, 0.997222f}, {-0.475f, 1.0f},
      {0.475f, 1.0f},       {0.488889f, 0.997222f},  {0.497222f, 0.988889f},  {0.5f, 0.975f},
  };
  const auto& edge = wood.Edge();
  ASSERT_EQ(edge.size(), expected.size());
  for (size_t i = 0; i < edge.size(); ++i) {
    EXPECT_NEAR(edge[i].x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(edge[i].y, expected[i].y, 1e-5f) << i;
  }
  ExpectColliderMatchesEdge();
  EXPECT_EQ(collider.points().front(), Vector2(-0.5f, 0));
  EXPECT_EQ(collider.points().back(), Vector2(0.5f, 0));
  EXPECT_TRUE(colliderObject.activeSelf());
  EXPECT_FALSE(wood.isClear);
  EXPECT_FALSE(wood.IsClear());
  EXPECT_EQ(updates, 1);
  // The mesh builder heard the update: 8 rings of 51 plus two end fans.
  EXPECT_EQ(builder.mesh->VertexCount(), 51 * 8 + 104);
}

TEST_F(WoodProfileTest, FreshLogFollowsTheLocalPosition) {
  log.transform().localPosition = Vector3(2, 0.5f, 0);
  wood.InitOrResetState();
  ASSERT_TRUE(wood.polygon);
  EXPECT_EQ(wood.polygon->front(), (IntPoint{1500000, 500000}));
  EXPECT_EQ(wood.polygon->back(), (IntPoint{2500000, 500000}));
}

TEST_F(WoodProfileTest, ClipBeforeResetDoesNothing) {
  wood.Clip(Rect(-1, 1, -2, 1));
  EXPECT_FALSE(wood.polygon);
  EXPECT_TRUE(wood.Edge().empty());
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(clears, 0);
}

TEST_F(WoodProfileTest, NotchKeepsTheRingStartingOnTheLeftAxisPoint) {
  wood.InitOrResetState();
  wood.Clip(Rect(-0.1f, 0.1f, -2, -0.7f));

  ASSERT_TRUE(wood.polygon);
  // The clipper starts its rings elsewhere; the stored ring runs left axis point -> right one.
  EXPECT_EQ(wood.polygon->front(), (IntPoint{-500000, 0}));
  EXPECT_EQ(wood.polygon->back(), (IntPoint{500000, 0}));
  EXPECT_NEAR(wood.Edge().front().x, -0.5f, 1e-6f);
  EXPECT_NEAR(wood.Edge().back().x, 0.5f, 1e-6f);
  // The notch floor shows in the edge at radius 0.7.
  bool notch = false;
  for (const Vector2& p : wood.Edge()) notch |= std::abs(p.x) < 0.1f && std::abs(p.y - 0.7f) < 1e-4f;
  EXPECT_TRUE(notch);
  ExpectColliderMatchesEdge();
  EXPECT_TRUE(Chips(scene).empty());
  EXPECT_EQ(updates, 2);
}

struct SplitCase {
  const char* name;
  float slotLeft, slotRight;
  float keptLeft, keptRight;
  float chipCentreSign;  // which way the chip flies along the axis
};

class WoodSplitTest : public WoodProfileTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(WoodSplitTest, KeepsTheWiderPieceAndLaunchesTheOther) {
  const SplitCase& c = GetParam();
  wood.InitOrResetState();
  wood.Clip(Rect(c.slotLeft, c.slotRight, -2, 0.5f));

  ASSERT_TRUE(wood.polygon);
  EXPECT_EQ(wood.polygon->front(), PolygonExtension::ToVector2i(Vector2(c.keptLeft, 0)));
  EXPECT_EQ(wood.polygon->back(), PolygonExtension::ToVector2i(Vector2(c.keptRight, 0)));
  EXPECT_NEAR(wood.Edge().front().x, c.keptLeft, 1e-6f);
  EXPECT_NEAR(wood.Edge().back().x, c.keptRight, 1e-6f);
  ExpectColliderMatchesEdge();

  auto chips = Chips(scene);
  ASSERT_EQ(chips.size(), 1u);
  SceneObject& chip = *chips[0];
  EXPECT_EQ(chip.layer, log.layer);
  auto* filter = chip.GetComponent<MeshFilter>();
  ASSERT_TRUE(filter && filter->mesh);
  EXPECT_GT(filter->mesh->VertexCount(), 0);
  EXPECT_NE(chip.GetComponent<MeshRenderer>(), nullptr);

  // The chip spins off along the axis, away from the kept piece, and is gone after 7.5 s.
  Frames(30);
  ASSERT_EQ(Chips(scene).size(), 1u);
  EXPECT_GT(chip.transform().localPosition.x * c.chipCentreSign, 0.0f);
  Frames(60 * 8);
  EXPECT_TRUE(Chips(scene).empty());
  EXPECT_EQ(clears, 0);
}

INSTANTIATE_TEST_SUITE_P(Slots, WoodSplitTest,
                         ::testing::Values(SplitCase{"ChipOnTheRight", 0.2f, 0.3f, -0.5f, 0.2f, +1},
                                           SplitCase{"ChipOnTheLeft", -0.3f, -0.2f, -0.2f, 0.5f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WoodProfileTest, InnerPocketIsDroppedAndAnIslandFliesOff) {
  wood.InitOrResetState();
  const std::vector<Vector2> before = wood.Edge();

  // A closed pocket inside the material: the result's hole cannot be part of a turned piece.
  wood.Clip(Rect(-0.2f, 0.2f, -0.8f, -0.3f));
  ASSERT_TRUE(wood.polygon);
  EXPECT_EQ(wood.polygon->size(), 4u);
  EXPECT_EQ(wood.Edge(), before);
  EXPECT_TRUE(Chips(scene).empty());

  // An arch whose legs reach past the log's surface cuts out an island between them: it has
  // no axis edge, so it is a chip, never the profile.
  const std::vector<Vector2> arch{{-0.3f, -1.5f}, {-0.1f, -1.5f}, {-0.1f, -0.4f}, {0.1f, -0.4f},
                                  {0.1f, -1.5f},  {0.3f, -1.5f},  {0.3f, -0.2f},  {-0.3f, -0.2f}};
  wood.Clip(PolygonExtension::ToPolygon(arch));
  ASSERT_TRUE(wood.polygon);
  EXPECT_EQ(wood.polygon->front(), (IntPoint{-500000, 0}));
  EXPECT_EQ(wood.polygon->back(), (IntPoint{500000, 0}));
  EXPECT_EQ(Chips(scene).size(), 1u);
}

TEST_F(WoodProfileTest, AFailedCutKeepsTheProfile) {
  wood.InitOrResetState();
  wood.Clip(Rect(-1, 1, -2, -0.5f));
  const IntPolygon before = *wood.polygon;
  const auto edge = wood.Edge();
  // Past the clipper's coordinate range: it refuses the difference.
  constexpr int64_t kFar = 0x7000000000000000;
  wood.Clip(IntPolygon{{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}});
  Frames(1);
  ASSERT_TRUE(wood.polygon);
  EXPECT_EQ(*wood.polygon, before);
  EXPECT_EQ(wood.Edge(), edge);
  EXPECT_FALSE(wood.isClear);
  EXPECT_EQ(clears, 0);
}

TEST_F(WoodProfileTest, CuttingEverythingClearsTheLog) {
  wood.InitOrResetState();
  wood.Clip(Rect(-1, 1, -2, 1));

  EXPECT_FALSE(wood.polygon);
  EXPECT_TRUE(wood.isClear);
  EXPECT_TRUE(wood.IsClear());
  EXPECT_TRUE(wood.Edge().empty());
  EXPECT_FALSE(colliderObject.activeSelf());
  EXPECT_EQ(builder.mesh->VertexCount(), 0);
  EXPECT_EQ(clears, 0) << "not from inside the cut";
  EXPECT_EQ(updates, 2);
  Frames(1);
  EXPECT_EQ(clears, 1) << "at the end of the cut's frame";
  Frames(1);
  EXPECT_EQ(clears, 1);

  // A cleared log comes back whole.
  wood.InitOrResetState();
  EXPECT_TRUE(colliderObject.activeSelf());
  EXPECT_FALSE(wood.isClear);
  EXPECT_EQ(wood.Edge().size(), 8u);
}

TEST_F(WoodProfileTest, SettingTheEdgeKeepsThePolygonAndReverseSimplifyRestoresIt) {
  wood.InitOrResetState();
  const std::vector<Vector2> fresh = wood.Edge();
  const IntPolygon polygon = *wood.polygon;

  const std::vector<Vector2> sanded{{-0.5f, 0.5f}, {0.0f, 0.4f}, {0.5f, 0.5f}};
  wood.SetEdge(sanded);
  EXPECT_EQ(wood.Edge(), sanded);
  EXPECT_EQ(*wood.polygon, polygon);
  ExpectColliderMatchesEdge();
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(builder.mesh->VertexCount(), 51 * 3 + 104);

  wood.ReverseSimplify();
  EXPECT_EQ(wood.Edge(), fresh);
  ExpectColliderMatchesEdge();
  EXPECT_EQ(updates, 3);

  // The next cut works on the polygon, not on the edge that was set.
  wood.SetEdge(sanded);
  wood.Clip(Rect(5, 6, -1, 0));
  EXPECT_EQ(wood.Edge(), fresh);
}

TEST(SmoothPointsTest, CornerDistancesFollowTheSegmentLengths) {
  std::vector<Vector2> out;
  // A segment of 0.08 between two corners: exit at 0.025 and kept; entry at the half-length 0.04.
  const std::vector<Vector2> longish{{0, -1}, {0, 0}, {0.08f, 0}, {0.08f, -1}};
  WoodShapeController::SmoothPoints(longish, out);
  ASSERT_EQ(out.size(), 1u + 4u + 4u + 1u);
  EXPECT_NEAR(out[4].x, 0.025f, 1e-6f);  // exit of the first corner
  EXPECT_NEAR(out[5].x, 0.04f, 1e-6f);   // entry of the second corner
  EXPECT_NEAR(out[8].y, -0.025f, 1e-6f);

  // A segment of 0.04: both corners meet at its midpoint, which appears once.
  const std::vector<Vector2> shortish{{0, -1}, {0, 0}, {0.04f, 0}, {0.04f, -1}};
  WoodShapeController::SmoothPoints(shortish, out);
  ASSERT_EQ(out.size(), 1u + 3u + 4u + 1u);
  EXPECT_NEAR(out[3].x, 0.02f * 4.0f / 9.0f, 1e-6f);  // Bezier towards the midpoint
  EXPECT_NEAR(out[4].x, 0.02f, 1e-6f);  // the second corner's entry is the midpoint
  int midpoints = 0;
  for (const Vector2& p : out) midpoints += std::abs(p.x - 0.02f) < 1e-6f && std::abs(p.y) < 1e-6f;
  EXPECT_EQ(midpoints, 1);

  // Two points pass through unchanged.
  const std::vector<Vector2> line{{0, 0}, {1, 0}};
  WoodShapeController::SmoothPoints(line, out);
  EXPECT_EQ(out, line);
}

}  // namespace
}  // namespace ws
