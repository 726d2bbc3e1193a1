/*
 * Stores the game's move and force requests in fields for Physics2DWorld, which is a friend, and
 * reads the pose back from the Transform, not from the Box2D body.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace ws {

Rigidbody2D::~Rigidbody2D() {
  // Normally OnDisable has run; this only guards a body torn down without it.
  if (world_ && body_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
  world_ = &scene().System<Physics2DWorld>();
  world_->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_ && body_) world_->RemoveBody(*this);
}

void Rigidbody2D::MovePosition(Vector2 p) {
  hasMovePosition_ = true;
  movePosition_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
  hasMoveRotation_ = true;
  moveRotation_ = degrees;
}

// Calls add up, whereas a repeated MovePosition or MoveRotation replaces the earlier target.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (mode == ForceMode2D::Force)
    force_ += force;
  else
    impulse_ += force;
}

Vector2 Rigidbody2D::position() const {
  const Vector3 p = transform().position();
  return {p.x, p.y};
}

// Takes the angle of the world x axis, so positive scale drops out and turns wrap: 270 degrees
// reads as -90.
float Rigidbody2D::rotation() const {
  const Matrix4x4 m = transform().localToWorldMatrix();
  return std::atan2(m[0].y, m[0].x) * kRad2Deg;
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

}  // namespace ws
