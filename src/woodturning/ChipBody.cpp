/*
 * Turns the gathered force and torque into velocity, zeroes them so they act for one step only,
 * then moves and turns the local pose with the new velocities.
 */
#include "woodturning/ChipBody.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace ws {

void ChipBody::FixedUpdate() {
  const float dt = Time::fixedDeltaTime;
  velocity += force_ * dt;
  angularVelocity += torque_ * dt;
  force_ = torque_ = Vector3(0);
  Transform& t = transform();
  t.localPosition += velocity * dt;
  const float speed = glm::length(angularVelocity);
  if (speed > 0) t.localRotation = glm::normalize(t.localRotation * glm::angleAxis(speed * dt, angularVelocity / speed));
}

}  // namespace ws
