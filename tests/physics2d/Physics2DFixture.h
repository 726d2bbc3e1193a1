#pragma once
// Shared set-up for the 2D physics tests: a scene stepped at the physics
// rate and a component that writes every notice it hears into a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics2d/Physics2D.h"

namespace ws::test {

// Lines read "<own object> <notice> <other object>".
class NoticeLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  // Destroys the other object from inside the enter notice.
  bool destroyOtherOnEnter = false;

  void OnTriggerEnter2D(Collider2D& other) override {
    Write("enter", other);
    if (destroyOtherOnEnter) scene().Destroy(other.sceneObject());
  }
  void OnTriggerStay2D(Collider2D& other) override { Write("stay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Write("exit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    lastEnter = c;
    Write("hit", *c.collider);
    if (destroyOtherOnEnter) scene().Destroy(c.collider->sceneObject());
  }
  void OnCollisionExit2D(const Collision2D& c) override { Write("part", *c.collider); }

  Collision2D lastEnter;

 private:
  void Write(const char* what, Collider2D& other) {
    if (log) log->push_back(sceneObject().name + " " + what + " " + other.sceneObject().name);
  }
};

class Physics2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    LayerMask::ResetLayerNames();
    Physics2D::ResetLayerCollisions();
    Physics2D::gravity = {0, -9.81f};
    Physics2D::queriesHitTriggers = true;
  }
  void TearDown() override { Physics2D::ResetLayerCollisions(); }

  // One frame of exactly one physics step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Step(Time::fixedDeltaTime);
  }

  SceneObject& Object(const char* name, Vector2 at = Vector2(0), bool logged = true) {
    SceneObject& o = scene.CreateObject(name);
    o.transform().SetPosition({at.x, at.y, 0});
    if (logged) o.AddComponent<NoticeLog>().log = &log;
    return o;
  }

  // A line collider along `points`.
  EdgeCollider2D& Edge(SceneObject& o, std::vector<Vector2> points) {
    auto& e = o.AddComponent<EdgeCollider2D>();
    e.SetPoints(points);
    return e;
  }

  // Lines of the log that mention `name` first, in order.
  std::vector<std::string> LinesOf(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.rfind(name + " ", 0) == 0) out.push_back(l);
    return out;
  }

  // The log outlives the scene: tearing it down still sends exit notices.
  std::vector<std::string> log;
  ManualClock clock;
  Scene scene{clock};
};

}  // namespace ws::test
