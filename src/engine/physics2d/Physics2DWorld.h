#pragma once
// The scene's 2D physics (Box2D underneath), reached as
// scene.System<Physics2DWorld>(). Each fixed step it syncs bodies and static
// colliders from their Transforms, steps, writes dynamic bodies back, and then
// delivers the trigger and collision notices of that step. Notices are never
// sent from inside the solver, so callbacks may create, move, enable, disable
// and destroy colliders freely.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/RaycastHit2D.h"

class b2World;
class b2Body;
class b2Fixture;
struct b2Vec2;

namespace ws {

class Collider2D;
class Rigidbody2D;

class Physics2DWorld : public SceneSystem {
 public:
  explicit Physics2DWorld(Scene& scene);
  ~Physics2DWorld() override;

  // One physics step of `dt` seconds (the scene calls it every 0.02 s).
  void FixedStep(float dt) override;
  // Closest hit along a ray on the layers of `layerMask`; `distance` in world units.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) const;
  // Pushes moved Transforms and changed collider fields into the physics now
  // (otherwise done at the start of every step).
  void SyncTransforms();

  int bodyCount() const;
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  class Filter;
  enum class Notice : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
  struct Pair {
    uint64_t key;  // lower collider id << 32 | higher id
    bool trigger;
    bool entered;  // the enter notice went out
    Collider2D* a;  // the lower id
    Collider2D* b;
  };
  struct Event {
    Notice notice;
    Handle<Collider2D> a, b;
  };

  // Collider and body bookkeeping (called by the components).
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c, bool notify);
  void BuildCollider(Collider2D& c);
  void UpdateShapes(Collider2D& c);
  void DestroyShapes(Collider2D& c);
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  Rigidbody2D* FindRigidbody(const Collider2D& c) const;

  void SyncBody(Rigidbody2D& rb);
  void ApplyInputs(Rigidbody2D& rb, float dt);
  void PullBody(Rigidbody2D& rb);
  void UpdateMass(Rigidbody2D& rb);
  // True when it had to build the collider again.
  bool SyncCollider(Collider2D& c);
  void Refilter(Collider2D& c);
  static bool Participates(const Collider2D& c);
  static int LayerOf(const Collider2D& c);
  void FindTriggerPairs();
  void FindCollisionPairs();
  void Diff();
  Pair* FindPair(uint64_t key, bool trigger);
  void Deliver(const Event& e);
  void Notify(Collider2D& self, Collider2D& other, Notice notice);
  static void FillCollision(Collision2D& out, Collider2D& self, Collider2D& other, bool entering);

  Scene& scene_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Filter> filter_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Pair> previous_, current_;
  std::vector<Event> events_;
  Collision2D collision_;  // reused for every collision notice
  std::vector<b2Vec2> shapeScratch_;  // reused by every shape build
  Vector2 gravity_{0};
  uint32_t matrixVersion_ = 0;
  int notifyDepth_ = 0;
};

}  // namespace ws
