// Ray casts with layer masks, point queries, and colliders that change shape
// or place and must answer from their new shape.
#include <cmath>

#include "Physics2DFixture.h"

namespace ws::test {
namespace {

class QueryTest : public Physics2DTest {
 protected:
  void SetUp() override {
    Physics2DTest::SetUp();
    LayerMask::SetLayerName(9, "Wood");
    LayerMask::SetLayerName(10, "Other");
    wood = &Object("Wood", {0, 0}, false);
    wood->layer = LayerMask::NameToLayer("Wood");
    woodEdge = &Edge(*wood, {{-5, 0}, {5, 0}});
    other = &Object("Other", {0, 1}, false);
    other->layer = LayerMask::NameToLayer("Other");
    Edge(*other, {{-5, 0}, {5, 0}});
  }
  SceneObject* wood;
  SceneObject* other;
  EdgeCollider2D* woodEdge;
};

TEST_F(QueryTest, LayerMasksByName) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Wood"), 9);
  EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
  EXPECT_EQ(LayerMask::LayerToName(10), "Other");
  EXPECT_EQ(LayerMask::LayerToName(31), "");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask({"Wood", "Other", "Nothing"}), (1 << 9) | (1 << 10));
}

TEST_F(QueryTest, RaycastReportsTheClosestHitOnTheMaskedLayers) {
  struct Case {
    const char* name;
    Vector2 origin, direction;
    float distance;
    int mask;
    const char* expected;  // nullptr: miss
    float hitDistance;
    Vector2 normal;
  };
  const int woodMask = LayerMask::GetMask({"Wood"});
  const Case cases[] = {
      {"all layers: nearest line", {0, 5}, {0, -1}, 100, Physics2D::AllLayers, "Other", 4, {0, 1}},
      {"wood only: looks past the other line", {0, 5}, {0, -2}, 100, woodMask, "Wood", 5, {0, 1}},
      {"from below: the line is solid both ways", {2, -3}, {0, 1}, 100, woodMask, "Wood", 3, {0, -1}},
      {"slanted", {-2, 5}, {1, -1}, 100, woodMask, "Wood", 5 * std::sqrt(2.0f), {0, 1}},
      {"too short", {0, 5}, {0, -1}, 3.5f, Physics2D::AllLayers, nullptr, 0, {}},
      {"empty mask", {0, 5}, {0, -1}, 100, 0, nullptr, 0, {}},
      {"beside the lines", {6, 5}, {0, -1}, 100, Physics2D::AllLayers, nullptr, 0, {}},
      {"no direction", {0, 5}, {0, 0}, 100, Physics2D::AllLayers, nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->sceneObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-3f);
    EXPECT_NEAR(hit.fraction, c.hitDistance / c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
    const Vector2 expectedPoint = c.origin + glm::normalize(c.direction) * c.hitDistance;
    EXPECT_NEAR(hit.point.x, expectedPoint.x, 1e-3f);
    EXPECT_NEAR(hit.point.y, expectedPoint.y, 1e-3f);
  }
}

TEST_F(QueryTest, RaycastSeesTriggersOnlyWhenAsked) {
  SceneObject& zone = Object("Zone", {0, 3}, false);
  auto& circle = zone.AddComponent<CircleCollider2D>();
  circle.isTrigger = true;
  Step();
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}).collider, &circle);
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}).collider->sceneObject().name, "Other");
}

TEST_F(QueryTest, SetPointsRebuildsAtOnce) {
  const int mask = LayerMask::GetMask({"Wood"});
  woodEdge->SetPoints(std::vector<Vector2>{{-5, 2}, {5, 2}});
  EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 100, mask).distance, 3, 1e-3f);
  EXPECT_EQ(woodEdge->pointCount(), 2);

  // Too few points: no shape, nothing to hit, nothing breaks.
  woodEdge->SetPoints(std::vector<Vector2>{{0, 0}});
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 100, mask));
  EXPECT_EQ(woodEdge->shapeCount(), 0);
  woodEdge->SetPoints(std::vector<Vector2>{{-5, -1}, {-5, -1.001f}, {5, -1}});  // a near-duplicate point
  EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 100, mask).distance, 6, 1e-3f);
}

TEST_F(QueryTest, FieldChangesAndMovesApplyAtTheNextStep) {
  SceneObject& crate = Object("Crate", {10, 0}, false);
  auto& box = crate.AddComponent<BoxCollider2D>();
  EXPECT_NEAR(Physics2D::Raycast({10, 5}, {0, -1}).distance, 4.5f, 1e-3f);

  box.size = {1, 4};
  box.offset = {0, 1};
  Step();
  EXPECT_NEAR(Physics2D::Raycast({10, 5}, {0, -1}).distance, 2, 1e-3f);
  EXPECT_NEAR(box.bounds().center.y, 1, 1e-3f);
  EXPECT_NEAR(box.bounds().extents.y, 2, 0.02f);

  crate.transform().SetPosition({20, 0, 0});
  crate.transform().localScale = {2, 2, 1};
  Physics2D::SyncTransforms();
  EXPECT_FALSE(Physics2D::Raycast({10, 5}, {0, -1}, 100, 1 << 0));
  EXPECT_NEAR(Physics2D::Raycast({20, 10}, {0, -1}).distance, 4, 1e-3f);
  EXPECT_TRUE(box.OverlapPoint({20.9f, -1.9f}));
  EXPECT_FALSE(box.OverlapPoint({21.1f, 0}));
}

TEST_F(QueryTest, ConcavePathsAreSplitIntoConvexPieces) {
  // An eight-pointed star (16 corners, deeply concave) and an L shape wound clockwise.
  std::vector<Vector2> star;
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * kPi / 8;
    const float r = i % 2 == 0 ? 2.0f : 0.8f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  std::vector<Vector2> ell{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  for (Vector2& p : ell) p += Vector2(10, 0);

  SceneObject& o = Object("Shape", {0, 0}, false);
  auto& poly = o.AddComponent<PolygonCollider2D>();
  poly.SetPath(0, star);
  poly.SetPath(1, ell);
  EXPECT_EQ(poly.pathCount, 2);
  EXPECT_GT(poly.shapeCount(), 2);

  struct Probe {
    Vector2 p;
    bool inside;
  };
  const Probe probes[] = {
      {{0, 0}, true},        {{1.9f, 0}, true},     {{1.3f, 0.55f}, false},  // between two points
      {{0.75f, 1.8f}, false},    {{1.35f, 1.35f}, true}, {{10.5f, 1.5f}, true},
      {{11.5f, 1.5f}, false}, {{11.5f, 0.5f}, true}, {{12.1f, 0.5f}, false},
  };
  for (const Probe& pr : probes) EXPECT_EQ(poly.OverlapPoint(pr.p), pr.inside) << pr.p.x << "," << pr.p.y;

  // Dropping a path drops its pieces at the next step.
  poly.pathCount = 1;
  Step();
  EXPECT_FALSE(poly.OverlapPoint({10.5f, 1.5f}));
  EXPECT_TRUE(poly.OverlapPoint({0, 0}));
}

}  // namespace
}  // namespace ws::test
