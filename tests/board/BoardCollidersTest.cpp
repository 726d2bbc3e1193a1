// The board's edge colliders as a tool meets them: a kinematic trigger moved by
// position touches the outline (the grid's rim, a cut's walls) and nothing inside
// the material.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/Time.h"

namespace ws {
namespace {

class ContactCount : public Component {
 public:
  int count = 0;
  void OnTriggerEnter2D(Collider2D&) override { ++count; }
  void OnTriggerExit2D(Collider2D&) override { --count; }
};

struct Tool {
  explicit Tool(test::BoardFixture& f) : f(f) {
    body.bodyType = RigidbodyType2D::Kinematic;
    circle.isTrigger = true;
    circle.radius = 0.3f;
  }
  int At(Vector2 p) {
    object.transform().SetPosition({p.x, p.y, 0});
    for (int i = 0; i < 3; ++i) {
      f.clock.Advance(0.02);
      f.scene.Step(0.02f);
    }
    return contacts.count;
  }
  test::BoardFixture& f;
  SceneObject& object = f.scene.CreateObject("Tool", nullptr);
  Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
  CircleCollider2D& circle = object.AddComponent<CircleCollider2D>();
  ContactCount& contacts = object.AddComponent<ContactCount>();
};

TEST(BoardColliders, AToolTouchesTheOutlineAndNotTheMaterialInside) {
  Time::Reset();
  test::BoardFixture f;
  Tool tool(f);
  EXPECT_GT(tool.At({0.2f, 15}), 0) << "the left rim";
  EXPECT_EQ(tool.At({15, 15}), 0) << "inside the material";
  EXPECT_EQ(tool.At({15, 40}), 0) << "off the board";
  // A channel cut down to the middle has walls there.
  f.Stroke({15, 33}, {15, 15});
  EXPECT_GT(tool.At({15, 14.55f}), 0) << "the channel's end";
  EXPECT_EQ(tool.At({15, 20}), 0) << "the channel's middle is clear of both walls";
  EXPECT_EQ(tool.At({22, 10}), 0);
  // Restored, the channel's walls are gone again.
  test::BoardFixture fresh;
  f.terrain.SetPolygonData(fresh.terrain.GetPolygonData());
  EXPECT_EQ(tool.At({15, 14.55f}), 0);
}

}  // namespace
}  // namespace ws
