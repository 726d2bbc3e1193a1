// Solid contacts: bodies falling on edge colliders, enter and exit notices,
// the layer matrix, and colliders following their bodies and Transforms.
#include "Physics2DFixture.h"

namespace ws::test {
namespace {

using Lines = std::vector<std::string>;

// Drops small dynamic boxes, or drives a kinematic one, into static line colliders and then checks
// where the bodies came to rest and which notices were written. Each test builds its own floor and
// bodies through the fixture, runs a fixed number of physics steps and reads positions only
// afterwards. The crates carry a NoticeLog, so the order of hits and partings can be compared line
// by line. Resting heights follow from the box: with a side of 0.5, its centre stops 0.25 above a
// floor at y = 0.
class CollisionTest : public Physics2DTest {
 protected:
  // A dynamic 0.5 box whose centre starts at `at`.
  Rigidbody2D& Crate(Vector2 at, Vector2 velocity = Vector2(0)) {
    SceneObject& o = Object("Crate", at);
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.velocity = velocity;
    o.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    return rb;
  }
  float Height(const Rigidbody2D& rb) const { return rb.transform().position().y; }
};

struct FloorCase {
  const char* name;
  std::vector<Vector2> points;
  float speed;  // initial downward speed
};

// Each case uses a new floor and crate in the same scene. A fast crate covers more than its own
// half height in one step, so the solver has to catch it on either winding.
TEST_F(CollisionTest, FallingBoxRestsOnEdgeWhicheverWayItIsWound) {
  const FloorCase cases[] = {
      {"left to right", {{-5, 0}, {5, 0}}, 0},
      {"right to left", {{5, 0}, {-5, 0}}, 0},
      // Half a unit per step: a one-sided chain wound this way lets it through.
      {"right to left, fast", {{5, 0}, {-5, 0}}, 25},
      {"left to right, fast", {{-5, 0}, {5, 0}}, 25},
      {"closed loop, wound clockwise", {{-5, 0}, {-5, -1}, {5, -1}, {5, 0}, {-5, 0}}, 25},
      {"polyline with bends", {{-5, 1}, {-1, 0.01f}, {0, 0}, {1, 0.01f}, {5, 1}}, 10},
  };
  for (const FloorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroying the last case's pair can still write exit notices, and these must not count for
    // this case.
    log.clear();
    SceneObject& floor = Object("Floor");
    Edge(floor, c.points);
    // The speed is stored as a positive number going down, hence the minus sign.
    Rigidbody2D& crate = Crate({0, 2}, {0, -c.speed});
    Step(150);
    EXPECT_NEAR(Height(crate), 0.25f, 0.03f);
    // Exactly one line also rules out bouncing: a crate that left the floor and came back would
    // add a part and a second hit.
    EXPECT_EQ(LinesOf("Crate"), (Lines{"Crate hit Floor"}));
    scene.Destroy(floor);
    scene.Destroy(crate.sceneObject());
    Step();
  }
}

// A one-sided edge is solid on the right of each segment only: below a line drawn left to right.
TEST_F(CollisionTest, OneSidedEdgeStopsBoxesFromItsRightSideOnly) {
  SceneObject& floor = Object("Floor");
  Edge(floor, {{-5, 0}, {-1, 0}, {1, 0}, {5, 0}}).oneSided = true;
  // Edge has already built the shapes when the flag is set, so they are built again to take it in.
  floor.GetComponent<EdgeCollider2D>()->Rebuild();
  Rigidbody2D& fromAbove = Crate({-3, 2});
  // Without the line this box would be about 5 units above it after 60 steps, so ending below it
  // shows that it was stopped.
  Rigidbody2D& fromBelow = Crate({3, -2}, {0, 12});
  Step(60);
  EXPECT_LT(Height(fromAbove), -1) << "falls through from its left side";
  EXPECT_LT(Height(fromBelow), -0.2f) << "stopped under it from its right side";
}

TEST_F(CollisionTest, EnterCarriesContactsAndExitFollowsSeparation) {
  SceneObject& floor = Object("Floor");
  Edge(floor, {{-5, 0}, {5, 0}});
  Rigidbody2D& crate = Crate({1, 1});
  Step(100);
  ASSERT_EQ(LinesOf("Crate"), (Lines{"Crate hit Floor"}));
  // This refers to the log component's own copy, which the crate's next enter notice overwrites.
  const Collision2D& hit = crate.GetComponent<NoticeLog>()->lastEnter;
  EXPECT_EQ(hit.collider, floor.GetComponent<Collider2D>());
  EXPECT_EQ(hit.otherCollider, crate.GetComponent<Collider2D>());
  // The body reported is that of the other side, and the floor has none.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  for (Vector2 p : hit.contacts) {
    EXPECT_NEAR(p.y, 0, 0.05f);
    EXPECT_NEAR(p.x, 1, 0.3f);
  }
  const Collision2D& seenByFloor = floor.GetComponent<NoticeLog>()->lastEnter;
  EXPECT_EQ(seenByFloor.rigidbody, &crate);

  // Lifted away by its Transform.
  crate.transform().SetPosition({1, 5, 0});
  // The move is noticed by the step, which then sends the exit to both sides.
  Step();
  EXPECT_EQ(LinesOf("Crate"), (Lines{"Crate hit Floor", "Crate part Floor"}));
  EXPECT_EQ(LinesOf("Floor"), (Lines{"Floor hit Crate", "Floor part Crate"}));
}

TEST_F(CollisionTest, IgnoredLayerPairFallsThrough) {
  SceneObject& floor = Object("Floor");
  floor.layer = 9;
  Edge(floor, {{-5, 0}, {5, 0}});
  Rigidbody2D& crate = Crate({0, 1});
  crate.sceneObject().layer = 8;
  Physics2D::IgnoreLayerCollision(8, 9);
  // The pair is asked for in the reverse order, since the layer matrix is symmetric.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  Step(50);
  EXPECT_LT(Height(crate), -1);
  EXPECT_TRUE(log.empty());

  // Other layer pairs still meet.
  crate.transform().SetPosition({0, 1, 0});
  // The crate has been falling for 50 steps and would otherwise keep that speed after being put
  // back.
  crate.velocity = {0, 0};
  crate.sceneObject().layer = 0;
  Step(80);
  EXPECT_NEAR(Height(crate), 0.25f, 0.03f);
}

// The collider must find its body whichever of the two is added first, and also when the body sits
// on a parent.
TEST_F(CollisionTest, CollidersJoinTheBodyAboveThem) {
  struct Setup {
    const char* name;
    bool bodyFirst;
    bool colliderOnChild;
  };
  for (const Setup s : {Setup{"body first", true, false}, Setup{"collider first", false, false},
                        Setup{"collider on a child", true, true}}) {
    SCOPED_TRACE(s.name);
    SceneObject& floor = Object("Floor", {0, 0}, false);
    Edge(floor, {{-5, 0}, {5, 0}});
    SceneObject& crate = Object("Crate", {0, 2}, false);
    SceneObject& holder = s.colliderOnChild ? scene.CreateObject("Part", &crate.transform()) : crate;
    if (s.colliderOnChild) holder.transform().localPosition = {1, 0, 0};
    Rigidbody2D* rb = s.bodyFirst ? &crate.AddComponent<Rigidbody2D>() : nullptr;
    auto& box = holder.AddComponent<BoxCollider2D>();
    box.size = {0.5f, 0.5f};
    if (!rb) rb = &crate.AddComponent<Rigidbody2D>();
    EXPECT_EQ(box.attachedRigidbody(), rb);
    Step(100);
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(holder.transform().position().x, s.colliderOnChild ? 1 : 0, 0.05f);

    // Without the body the collider is static again and stays put.
    rb->SetEnabled(false);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    Step(20);
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.03f);
    scene.Destroy(floor);
    scene.Destroy(crate);
    Step();
  }
}

TEST_F(CollisionTest, KinematicMoveEndsOnTargetAndPushesDynamicBodies) {
  // No log is needed here, only positions.
  SceneObject& pusher = Object("Pusher", {0, 0}, false);
  auto& rb = pusher.AddComponent<Rigidbody2D>();
  rb.bodyType = RigidbodyType2D::Kinematic;
  pusher.AddComponent<BoxCollider2D>();
  // Gravity is off so that only the pusher can move the crate.
  Physics2D::gravity = {0, 0};
  Rigidbody2D& crate = Crate({1.5f, 0});

  for (int i = 1; i <= 20; ++i) {
    // The target is worked out from i, not summed up, so the exact check below meets no rounding
    // drift.
    rb.MovePosition({0.05f * static_cast<float>(i), 0});
    Step();
    EXPECT_FLOAT_EQ(rb.position().x, 0.05f * static_cast<float>(i));
  }
  EXPECT_EQ(rb.velocity, Vector2(0));
  // The pusher's right side reached 1.5; the crate was shoved ahead of it.
  EXPECT_GT(crate.position().x, 1.7f);
}

TEST_F(CollisionTest, DestroyingTheOtherFromInsideCollisionEnter) {
  SceneObject& floor = Object("Floor");
  Edge(floor, {{-5, 0}, {5, 0}});
  floor.GetComponent<NoticeLog>()->destroyOtherOnEnter = true;
  Crate({0, 0.5f});
  Step(60);
  // The crate is gone before its own enter notice, so only the floor's two lines appear.
  EXPECT_EQ(log, (Lines{"Floor hit Crate", "Floor part Crate"}));
  EXPECT_EQ(scene.System<Physics2DWorld>().colliderCount(), 1);
}

}  // namespace
}  // namespace ws::test
