#pragma once
// Base of the 2D colliders. A collider lives in the local space of its
// object's Transform (x, y; z ignored). Without a Rigidbody2D on its object or
// a parent it is static and follows its Transform; with one it moves with that
// body. Its shapes are built while it is enabled and active, and destroyed
// when it is disabled or destroyed (the colliders it touched then get their
// exit notices at once).
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

class b2Body;
class b2Fixture;

namespace ws {

class Physics2DWorld;
class Rigidbody2D;
class ShapeBuilder;

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  // Reports overlaps (trigger notices) instead of colliding.
  bool isTrigger = false;
  // Shift of the shape in local space.
  Vector2 offset{0};
  // Surface friction and bounciness of the solid shape.
  float friction = 0.4f;
  float bounciness = 0;

  // The body this collider moves with, or nullptr when static or disabled.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // True when the world point lies inside a solid shape (edges have no inside).
  bool OverlapPoint(Vector2 point) const;
  // World box around the shapes (z from the Transform, no depth); empty box at
  // the Transform when there is no shape.
  Bounds bounds() const;
  // Number of convex pieces, circles or chains built for the current shape.
  int shapeCount() const;
  // Builds the shapes again now (after changing fields such as `offset` or a
  // subclass's size, which the world otherwise notices at the next step).
  void Rebuild();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Emits the shape, in local space without `offset` (the builder applies it).
  virtual void BuildShapes(ShapeBuilder& builder) const = 0;
  // True once after a shape field changed since the last build.
  virtual bool ShapeFieldsChanged() { return false; }
  // Brings the shapes built last to the present fields, keeping what did not change; false
  // (nothing done) when they must be built again whole. Called only while nothing else
  // about the collider (its pose, offset, body, trigger and surface fields) has changed.
  virtual bool UpdateShapes(ShapeBuilder& builder) { return false; }
  // Rebuilds now as Rebuild() does, through UpdateShapes where it can.
  void RebuildChanged();

 private:
  friend class Physics2DWorld;
  uint32_t id_;
  Physics2DWorld* world_ = nullptr;
  int index_ = -1;  // slot in the world's collider list
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body when there is no rigidbody
  std::vector<b2Fixture*> fixtures_;
  // What the shapes were built from; a change means a rebuild.
  float builtLinear_[4] = {1, 0, 0, 1};
  Vector2 builtTranslation_{0};
  Vector2 builtOffset_{0};
  bool builtTrigger_ = false;
  float builtFriction_ = 0.4f, builtBounciness_ = 0;
  int layer_ = 0;
  // A new pose made Box2D refit the boxes of the own body's fixtures: they no longer show
  // where its tree's margins lie, so shapes cannot change in place until the next build.
  bool boxesRefitted_ = false;
};

}  // namespace ws
