// Ray casts with layer masks, point queries, and colliders that change shape
// or place and must answer from their new shape.
#include <cmath>

#include "Physics2DFixture.h"

namespace ws::test {
namespace {

// Sets up two parallel static lines, one on the Wood layer at y = 0 and one on the Other layer at
// y = 1, and queries the world around them. A ray from above meets Other first, so reaching Wood
// takes a mask. Most tests change a collider and query again, some at once and some after a step,
// which pins down when each kind of change takes effect. Two tests keep a second scene whose
// collider is built whole from the same points, and demand equal answers from the one changed in
// place.
class QueryTest : public Physics2DTest {
 protected:
  void SetUp() override {
    // The base set-up clears the layer names, so it has to run before the two names are
    // registered.
    Physics2DTest::SetUp();
    LayerMask::SetLayerName(9, "Wood");
    LayerMask::SetLayerName(10, "Other");
    wood = &Object("Wood", {0, 0}, false);
    // The name must be registered by now, as an unknown one gives -1, which is no layer.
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
  // Layers run from 0 to 31; a number beyond them answers like a layer without a name.
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // An unknown name adds no bit, so the mask is 512 + 1024 = 1536.
  EXPECT_EQ(LayerMask::GetMask({"Wood", "Other", "Nothing"}), (1 << 9) | (1 << 10));
}

TEST_F(QueryTest, RaycastReportsTheClosestHitOnTheMaskedLayers) {
  struct Case {
    const char* name;
    Vector2 origin, direction;
    float distance;
    int mask;
    const char* expected;  // nullptr: miss
    // Distances are in world units whatever the length of the direction: {0, -2} from y = 5 still
    // meets the wood at 5, not 2.5. The slanted ray goes 5 down and 5 across, so 5 * sqrt(2).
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
      // Leaving here also keeps the zero direction away from the normalize below, which would
      // divide by zero.
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->sceneObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-3f);
    // The fraction is the share of the allowed length: a hit at 5 with a limit of 100 gives 0.05.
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
  // The collider was added before isTrigger was set, so a step runs to apply the field.
  Step();
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}).collider, &circle);
  // The switch is global; the fixture's set-up turns it on again for the next test.
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}).collider->sceneObject().name, "Other");
}

TEST_F(QueryTest, SetPointsRebuildsAtOnce) {
  const int mask = LayerMask::GetMask({"Wood"});
  // No step follows: unlike plain field changes, SetPoints answers at once. The mask keeps the
  // Other line at y = 1 out of the later casts.
  woodEdge->SetPoints(std::vector<Vector2>{{-5, 2}, {5, 2}});
  EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 100, mask).distance, 3, 1e-3f);
  EXPECT_EQ(woodEdge->pointCount(), 2);

  // Too few points: no shape, nothing to hit, nothing breaks.
  woodEdge->SetPoints(std::vector<Vector2>{{0, 0}});
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 100, mask));
  EXPECT_EQ(woodEdge->shapeCount(), 0);
  // The shape also has to come back after the collider had none.
  woodEdge->SetPoints(std::vector<Vector2>{{-5, -1}, {-5, -1.001f}, {5, -1}});  // a near-duplicate point
  EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 100, mask).distance, 6, 1e-3f);
}

// With a tolerance the shapes pass over points that barely leave the line between their
// neighbours (a notch's tiny steps), keep the ones that stand out, keep every point in
// points(), and a change in place still answers as the same points built whole.
TEST_F(QueryTest, EdgeShapesPassOverPointsWithinTheirTolerance) {
  constexpr float kTolerance = 0.001f;
  const int mask = LayerMask::GetMask({"Wood"});
  std::vector<Vector2> line;
  // This gives 601 points from x = -3 to 3, 0.01 apart, with index 300 at x = 0.
  for (int i = 0; i <= 600; ++i) {
    const float x = -3 + 0.01f * static_cast<float>(i);
    // A wobble of a quarter of the tolerance, and a bump of four times it at x = 0.
    float y = -1 + 0.25f * kTolerance * std::sin(1.3f * static_cast<float>(i));
    if (i == 300) y = -1 + 4 * kTolerance;
    line.emplace_back(x, y);
  }
  woodEdge->SetPoints(line);
  // The count before any tolerance is set here is the yardstick for the two bounds below.
  const int every = woodEdge->shapeCount();
  woodEdge->shapeTolerance = kTolerance;
  // The points are the same as before, so only the new tolerance can change the shapes.
  woodEdge->SetPoints(line);
  EXPECT_LT(woodEdge->shapeCount() * 4, every) << "most points passed over";
  // The bounds work together: if the count was 600, between 38 and 149 shapes must remain.
  EXPECT_GE(woodEdge->shapeCount() * 16, every) << "no run longer than its limit";
  EXPECT_EQ(std::vector<Vector2>(woodEdge->points().begin(), woodEdge->points().end()), line) << "points() keeps all";
  const RaycastHit2D bump = Physics2D::Raycast({0, 1}, {0, -1}, 10, mask);
  ASSERT_TRUE(bump);
  // The bump's top is at -0.996 and the wobble stays below -0.9997, so a hit above -0.997 can only
  // come from the bump.
  EXPECT_GT(bump.point.y, -1 + 3 * kTolerance) << "the bump stands out and is kept";

  ManualClock freshClock;
  Scene freshScene{freshClock};
  SceneObject& freshObject = freshScene.CreateObject("Fresh");
  freshObject.layer = wood->layer;
  auto& fresh = freshObject.AddComponent<EdgeCollider2D>();
  fresh.shapeTolerance = kTolerance;
  // The cut is 50 times the tolerance, so it must show in the shapes. Erasing indices 400 to 419
  // then leaves a gap from x = 0.99 to 1.20 for one straight stretch to bridge.
  line[100].y -= 0.05f;  // a cut
  line.erase(line.begin() + 400, line.begin() + 420);
  woodEdge->SetPoints(line);
  freshObject.SetActive(false);
  fresh.SetPoints(line);
  freshObject.SetActive(true);
  EXPECT_EQ(woodEdge->shapeCount(), fresh.shapeCount());
  // This step is no multiple of the 0.01 spacing, so the rays fall at varying places between the
  // points.
  for (float x = -3; x <= 3; x += 0.0737f) {
    // Two scenes are alive here, so each query goes to its own scene's world.
    const RaycastHit2D a = scene.System<Physics2DWorld>().Raycast({x, 1}, {0, -1}, 10, mask);
    const RaycastHit2D b = freshScene.System<Physics2DWorld>().Raycast({x, 1}, {0, -1}, 10, mask);
    ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(b)) << x;
    if (a) EXPECT_EQ(a.point, b.point) << x;
  }
}

// A changed polyline is updated in place, segment by segment; it must answer every query
// as the same points built whole do.
TEST_F(QueryTest, EdgeChangedInPlaceAnswersAsOneBuiltWhole) {
  ManualClock freshClock;
  Scene freshScene{freshClock};
  SceneObject& freshObject = freshScene.CreateObject("Fresh");
  freshObject.layer = wood->layer;
  auto& fresh = freshObject.AddComponent<EdgeCollider2D>();
  const int mask = LayerMask::GetMask({"Wood"});
  std::vector<Vector2> line;
  for (int i = 0; i < 60; ++i)
    line.emplace_back(-4.5f + 0.15f * static_cast<float>(i), -1.0f + 0.4f * std::sin(0.7f * static_cast<float>(i)));

  // Takes line by reference, so each call sees the edits made since the last one. The wood edge
  // keeps its shapes between calls and has only the difference to work in, while the fresh edge
  // starts over. Points, normals and bounds are compared exactly, without a tolerance.
  auto expectSame = [&](const char* step) {
    woodEdge->SetPoints(line);
    freshObject.SetActive(false);
    fresh.SetPoints(line);
    freshObject.SetActive(true);  // built whole as it joins the world
    EXPECT_EQ(woodEdge->shapeCount(), fresh.shapeCount()) << step;
    EXPECT_EQ(woodEdge->bounds().center, fresh.bounds().center) << step;
    EXPECT_EQ(woodEdge->bounds().extents, fresh.bounds().extents) << step;
    const Vector2 directions[] = {{0, -1}, {0, 1}, {0.6f, -0.8f}, {-0.8f, 0.6f}};
    int hits = 0;
    // The sweep runs past both ends of the line, so shared misses are checked as well as hits.
    for (float x = -6; x <= 6; x += 0.173f)
      for (const Vector2 d : directions) {
        // Each ray starts 5 units behind (x, 0) and passes through it; for {0, -1} that means
        // starting at (x, 5).
        const Vector2 from = Vector2(x, 0) - 5.0f * d;
        const RaycastHit2D a = scene.System<Physics2DWorld>().Raycast(from, d, 20, mask);
        const RaycastHit2D b = freshScene.System<Physics2DWorld>().Raycast(from, d, 20, mask);
        // A failure here leaves only the lambda, so the later edits are still tried.
        ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(b)) << step << " x " << x;
        if (!a) continue;
        ++hits;
        EXPECT_EQ(a.point, b.point) << step << " x " << x;
        EXPECT_EQ(a.normal, b.normal) << step << " x " << x;
      }
    // Two worlds that both miss everything would agree too, so some rays must hit.
    EXPECT_GT(hits, 0) << step;
  };
  expectSame("first");
  // Made anew from begin() for each use, because insert and erase can invalidate older iterators.
  auto at = [&](int i) { return line.begin() + i; };
  line[30].y += 0.3f;
  expectSame("one point moves");
  // The last two new points are only 0.001 apart, which makes them the pair to weld.
  line.insert(at(12), {{-2.66f, -1.5f}, {-2.64f, -1.6f}, {-2.62f, -1.5f}, {-2.619f, -1.5f}});
  expectSame("a span grows, with a point to weld");
  line.erase(at(20), at(33));
  expectSame("a span shrinks");
  line.front().y += 0.2f;
  line.back().x += 0.1f;
  expectSame("both ends move");
  // Only the first and last points stay.
  line.erase(at(1), line.end() - 1);
  expectSame("down to one segment");
  for (int i = 1; i < 40; ++i) line.insert(line.end() - 1, {-4.5f + 0.2f * static_cast<float>(i), -2.0f});
  expectSame("back to many");
  // Repeating the first point at the end is what closes the loop, and pop_back below opens it
  // again.
  line.push_back(line.front());
  expectSame("closed into a loop");
  line[10].y -= 0.5f;
  expectSame("a loop changes");
  line.pop_back();
  expectSame("open again");
}

TEST_F(QueryTest, FieldChangesAndMovesApplyAtTheNextStep) {
  SceneObject& crate = Object("Crate", {10, 0}, false);
  auto& box = crate.AddComponent<BoxCollider2D>();
  // The crate stands at x = 10, clear of both lines, which end at x = 5. Its top is at 0.5, hence
  // 4.5 from y = 5.
  EXPECT_NEAR(Physics2D::Raycast({10, 5}, {0, -1}).distance, 4.5f, 1e-3f);

  box.size = {1, 4};
  box.offset = {0, 1};
  Step();
  // With the centre at y = 1 and a half height of 2 the top is at 3, so 5 - 3 = 2.
  EXPECT_NEAR(Physics2D::Raycast({10, 5}, {0, -1}).distance, 2, 1e-3f);
  EXPECT_NEAR(box.bounds().center.y, 1, 1e-3f);
  EXPECT_NEAR(box.bounds().extents.y, 2, 0.02f);

  crate.transform().SetPosition({20, 0, 0});
  crate.transform().localScale = {2, 2, 1};
  // Applies the Transform change without running a step.
  Physics2D::SyncTransforms();
  EXPECT_FALSE(Physics2D::Raycast({10, 5}, {0, -1}, 100, 1 << 0));
  // The scale doubles size and offset alike: the box now spans x 19 to 21 and y -2 to 6, so the
  // ray from y = 10 travels 4.
  EXPECT_NEAR(Physics2D::Raycast({20, 10}, {0, -1}).distance, 4, 1e-3f);
  EXPECT_TRUE(box.OverlapPoint({20.9f, -1.9f}));
  EXPECT_FALSE(box.OverlapPoint({21.1f, 0}));
}

TEST_F(QueryTest, ConcavePathsAreSplitIntoConvexPieces) {
  // An eight-pointed star (16 corners, deeply concave) and an L shape wound clockwise.
  std::vector<Vector2> star;
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * kPi / 8;
    // Even corners are the tips at radius 2, odd ones the notches at 0.8.
    const float r = i % 2 == 0 ? 2.0f : 0.8f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  std::vector<Vector2> ell{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  // Moved aside so that the two paths don't overlap and each probe tests one of them.
  for (Vector2& p : ell) p += Vector2(10, 0);

  SceneObject& o = Object("Shape", {0, 0}, false);
  auto& poly = o.AddComponent<PolygonCollider2D>();
  poly.SetPath(0, star);
  poly.SetPath(1, ell);
  EXPECT_EQ(poly.pathCount, 2);
  // Two paths giving more than two shapes means that at least one was split.
  EXPECT_GT(poly.shapeCount(), 2);

  struct Probe {
    Vector2 p;
    bool inside;
  };
  // The outside probes near each shape lie within its convex hull, except the last: (1.3, 0.55) is
  // 1.41 from the centre in the direction of a notch that is only 0.8 deep. A path filled as its
  // hull would wrongly contain them.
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
