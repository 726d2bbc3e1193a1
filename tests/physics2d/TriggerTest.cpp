// Triggers: a tool's trigger moved by position meets a static edge collider
// (which Box2D alone would never report for a kinematic body), in the order
// enter, stay..., exit, and stays correct while colliders change or die.
#include "Physics2DFixture.h"

namespace ws::test {
namespace {

using Lines = std::vector<std::string>;

class TriggerTest : public Physics2DTest {
 protected:
  // A log profile below the axis, as the wood profile builds it, and a small
  // blade trigger well below it.
  void SetUp() override {
    Physics2DTest::SetUp();
    log_ = &Object("Log");
    edge = &Edge(*log_, {{-1, 0}, {-1, -1}, {1, -1}, {1, 0}});
    blade = &Object("Blade", {0, -3});
    body = &blade->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    box = &blade->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {0.2f, 0.2f};
  }
  void MoveBlade(Vector2 p) { blade->transform().SetPosition({p.x, p.y, 0}); }

  SceneObject* log_;
  SceneObject* blade;
  EdgeCollider2D* edge;
  Rigidbody2D* body;
  BoxCollider2D* box;
};

TEST_F(TriggerTest, TriggerMovedByPositionMeetsStaticEdgeInOrder) {
  // Long enough still for the body to fall asleep first.
  Step(60);
  EXPECT_TRUE(log.empty());

  MoveBlade({0, -1.05f});
  Step();
  EXPECT_EQ(LinesOf("Blade"), (Lines{"Blade enter Log"}));
  EXPECT_EQ(LinesOf("Log"), (Lines{"Log enter Blade"}));

  Step(2);
  EXPECT_EQ(LinesOf("Blade"), (Lines{"Blade enter Log", "Blade stay Log", "Blade stay Log"}));

  MoveBlade({0, -3});
  log.clear();
  Step(3);
  EXPECT_EQ(LinesOf("Blade"), (Lines{"Blade exit Log"}));
  EXPECT_EQ(LinesOf("Log"), (Lines{"Log exit Blade"}));
}

TEST_F(TriggerTest, EveryBodyTypeMeetsTheStaticEdge) {
  for (RigidbodyType2D type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, RigidbodyType2D::Static}) {
    SCOPED_TRACE(static_cast<int>(type));
    log.clear();
    body->bodyType = type;
    body->gravityScale = 0;
    MoveBlade({0.5f, -1});
    Step();
    MoveBlade({0, -3});
    Step();
    EXPECT_EQ(LinesOf("Blade"), (Lines{"Blade enter Log", "Blade exit Log"}));
  }
}

TEST_F(TriggerTest, EdgeIsHollowAndCollidersWithoutBodiesNeverMeet) {
  MoveBlade({0, -0.5f});  // inside the profile, clear of its line
  Step();
  EXPECT_TRUE(log.empty());

  // A static trigger on the line itself: no body on either side.
  SceneObject& marker = Object("Marker", {0, -1});
  auto& ring = marker.AddComponent<CircleCollider2D>();
  ring.isTrigger = true;
  ring.radius = 0.2f;
  Step();
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, RebuildingTheEdgeKeepsTheContact) {
  MoveBlade({0, -1});
  Step();
  log.clear();
  // A cut reshapes the profile every stroke; the blade stays in the wood.
  edge->SetPoints(std::vector<Vector2>{{-1, 0}, {-1, -0.98f}, {1, -1.02f}, {1, 0}});
  Step();
  EXPECT_EQ(LinesOf("Blade"), (Lines{"Blade stay Log"}));

  edge->SetPoints(std::vector<Vector2>{{-1, 0}, {-1, -0.5f}, {1, -0.5f}, {1, 0}});
  Step();
  EXPECT_EQ(LinesOf("Blade"), (Lines{"Blade stay Log", "Blade exit Log"}));
}

TEST_F(TriggerTest, SwitchingTheEdgeOffSendsExitAtOnceAndOnSendsEnter) {
  MoveBlade({0, -1});
  Step();
  log.clear();

  log_->SetActive(false);
  EXPECT_EQ(LinesOf("Blade"), (Lines{"Blade exit Log"}));
  Step(2);
  EXPECT_EQ(LinesOf("Blade").size(), 1u);

  log_->SetActive(true);
  Step();
  EXPECT_EQ(LinesOf("Blade"), (Lines{"Blade exit Log", "Blade enter Log"}));

  edge->SetEnabled(false);
  EXPECT_EQ(LinesOf("Blade").back(), "Blade exit Log");
}

TEST_F(TriggerTest, DestroyedObjectMidContactHearsNothingMore) {
  MoveBlade({0, -1});
  Step();
  log.clear();

  scene.Destroy(*blade);
  Step(3);
  // Only the survivor hears the blade leave, once.
  EXPECT_EQ(log, (Lines{"Log exit Blade"}));

  // The log itself goes while a new blade touches it.
  SceneObject& second = Object("Second", {0, -1});
  second.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
  auto& trigger = second.AddComponent<CircleCollider2D>();
  trigger.isTrigger = true;
  trigger.radius = 0.1f;
  Step();
  log.clear();
  scene.Destroy(*log_);
  Step(2);
  EXPECT_EQ(log, (Lines{"Second exit Log"}));
}

TEST_F(TriggerTest, DestroyingTheOtherFromInsideEnterIsSafe) {
  log_->GetComponent<NoticeLog>()->destroyOtherOnEnter = true;
  MoveBlade({0, -1});
  Step(3);
  // The blade died before hearing its own enter; the log hears the leave.
  EXPECT_EQ(log, (Lines{"Log enter Blade", "Log exit Blade"}));
  EXPECT_EQ(scene.System<Physics2DWorld>().colliderCount(), 1);
}

TEST_F(TriggerTest, IgnoredLayersDoNotMeet) {
  LayerMask::SetLayerName(8, "WoodTrigger");
  LayerMask::SetLayerName(9, "Wood");
  blade->layer = LayerMask::NameToLayer("WoodTrigger");
  log_->layer = LayerMask::NameToLayer("Wood");
  Physics2D::IgnoreLayerCollision(8, 9);
  MoveBlade({0, -1});
  Step(2);
  EXPECT_TRUE(log.empty());

  Physics2D::IgnoreLayerCollision(8, 9, false);
  Step();
  EXPECT_EQ(LinesOf("Blade"), (Lines{"Blade enter Log"}));
}

TEST_F(TriggerTest, TriggerOnChildOfBodyNotifiesBothObjects) {
  // Blade colliders sit on children of the tool's body.
  SceneObject& tip = scene.CreateObject("Tip", &blade->transform());
  tip.AddComponent<NoticeLog>().log = &log;
  tip.transform().localPosition = {0.5f, 0, 0};
  auto& tipBox = tip.AddComponent<BoxCollider2D>();
  tipBox.isTrigger = true;
  tipBox.size = {0.1f, 0.1f};
  box->SetEnabled(false);
  EXPECT_EQ(tipBox.attachedRigidbody(), body);

  MoveBlade({-0.5f, -1});  // the tip reaches (0, -1)
  Step();
  EXPECT_EQ(LinesOf("Tip"), (Lines{"Tip enter Log"}));
  EXPECT_EQ(LinesOf("Blade"), (Lines{"Blade enter Log"}));
  EXPECT_EQ(LinesOf("Log"), (Lines{"Log enter Tip"}));
}

}  // namespace
}  // namespace ws::test
