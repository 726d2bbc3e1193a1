/*
 * Ties a collider's lifetime to the scene's physics world and answers queries from the fixtures
 * built for it there. Enabling registers the collider, which builds its shapes, and disabling
 * takes it out again. While index_ is -1 it is not registered, and rebuilds and removal do
 * nothing.
 */
#include "engine/physics2d/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/Scene.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace ws {
namespace {
uint32_t gNextColliderId = 1;
}

Collider2D::Collider2D() : id_(gNextColliderId++) {}

Collider2D::~Collider2D() {
  // Normally OnDisable has run; this only guards a collider torn down without it.
  if (world_ && index_ >= 0) world_->RemoveCollider(*this, false);
}

void Collider2D::OnEnable() {
  world_ = &scene().System<Physics2DWorld>();
  world_->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_ && index_ >= 0) world_->RemoveCollider(*this, true);
}

void Collider2D::Rebuild() {
  if (world_ && index_ >= 0) world_->BuildCollider(*this);
}

void Collider2D::RebuildChanged() {
  if (world_ && index_ >= 0) world_->UpdateShapes(*this);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  for (const b2Fixture* f : fixtures_)
    if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
  return false;
}

Bounds Collider2D::bounds() const {
  const float z = transform().position().z;
  bool any = false;
  b2AABB box;
  for (const b2Fixture* f : fixtures_) {
    // A collider on a body that is not simulated thus reports the empty box at its Transform.
    if (!f->GetBody()->IsEnabled()) continue;
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
      // b2AABB starts uninitialised, so the first box is copied and only later ones are combined
      // with it.
      if (!any) box = a; else box.Combine(a);
      any = true;
    }
  }
  if (!any) return Bounds{.center = transform().position(), .extents = Vector3(0)};
  const b2Vec2 c = box.GetCenter(), e = box.GetExtents();
  return Bounds{.center = Vector3(c.x, c.y, z), .extents = Vector3(e.x, e.y, 0)};
}

int Collider2D::shapeCount() const {
  int n = 0;
  // The low bit of the user data is a flag beside the collider's address; flagged fixtures are not
  // counted.
  for (b2Fixture* f : fixtures_)
    if ((f->GetUserData().pointer & 1u) == 0) ++n;
  return n;
}

}  // namespace ws
