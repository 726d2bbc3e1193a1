/*
 * Gathers pushes and twists in accumulators, one per ForceMode for each of the two kinds, and
 * spends them in Integrate. A step updates the velocities first and then moves the Transform with
 * the new ones (semi-implicit Euler). The body is in its scene's Physics3DWorld while enabled;
 * whichever of the two dies first unhooks itself from the other.
 */
#include "engine/physics3d/Rigidbody.h"

#include <cassert>
#include <cmath>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace ws {

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
  world_ = &scene().System<Physics3DWorld>();
  world_->Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += f; break;
    case ForceMode::Acceleration: accel_ += f; break;
    case ForceMode::Impulse: impulse_ += f; break;
    case ForceMode::VelocityChange: velocityChange_ += f; break;
  }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(transform().rotation() * f, mode); }

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: torque_ += t; break;
    case ForceMode::Acceleration: angularAccel_ += t; break;
    case ForceMode::Impulse: angularImpulse_ += t; break;
    case ForceMode::VelocityChange: angularVelocityChange_ += t; break;
  }
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) { AddTorque(transform().rotation() * t, mode); }

void Rigidbody::Integrate(float dt) {
  assert(mass > 0 && "Rigidbody mass must be positive");
  const auto clear = [this] {
    force_ = impulse_ = accel_ = velocityChange_ = Vector3(0);
    torque_ = angularImpulse_ = angularAccel_ = angularVelocityChange_ = Vector3(0);
  };
  if (isKinematic || dt <= 0) {
    // Dropped rather than kept, so pushes made while kinematic do not burst out once the body is
    // freed.
    clear();
    return;
  }
  Transform& t = transform();
  const float invMass = mass > 0 ? 1.0f / mass : 0.0f;
  // With mass 2 and dt 0.02, a Force of 10 adds 0.1 to the velocity, an Impulse of 10 adds 5.
  velocity += (force_ * invMass + accel_) * dt + impulse_ * invMass + velocityChange_;

  // Torque acts through the inertia about the body's own axes.
  const Quaternion rot = t.rotation();
  const Quaternion inv = glm::inverse(rot);
  // A zero moment gives zero, not infinity: Force and Impulse torques then cannot turn the body
  // about that axis.
  const auto safeInv = [](float v) { return v > 0 ? 1.0f / v : 0.0f; };
  const Vector3 invI(safeInv(inertiaTensor.x), safeInv(inertiaTensor.y), safeInv(inertiaTensor.z));
  const Vector3 localKick = invI * (inv * (torque_ * dt + angularImpulse_));
  angularVelocity += rot * localKick + angularAccel_ * dt + angularVelocityChange_;
  clear();

  // The divisor is at least 1, so even a huge drag slows the body without reversing it. Drag 1 at
  // dt 0.02 keeps 1 / 1.02, about 98%.
  velocity *= 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
  angularVelocity *= 1.0f / (1.0f + std::max(angularDrag, 0.0f) * dt);
  const float spin = glm::length(angularVelocity);
  if (spin > maxAngularVelocity && spin > 0) angularVelocity *= maxAngularVelocity / spin;

  t.SetPosition(t.position() + velocity * dt);
  const float rate = glm::length(angularVelocity);
  if (rate > 0) {
    const Quaternion turn = glm::angleAxis(rate * dt, angularVelocity / rate);
    // The spin is about world axes, so the turn multiplies from the left; normalising stops
    // rounding errors from building up.
    t.SetRotation(glm::normalize(turn * rot));
  }
}

}  // namespace ws
