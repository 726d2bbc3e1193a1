/*
 * Works out where a spray can stands for a point on the work and eases the can there. Aim builds
 * the target pose from the hit point, and Follow moves a transform part of the way to it on each
 * call.
 */
#include "level/SprayCanPose.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "level/ToolMotion.h"

namespace ws {

namespace {

// Look rotation: +z along `forward`, y as close to `up` as it can be.
Quaternion LookRotation(Vector3 forward, Vector3 up) {
  if (glm::length(forward) < 1e-6f) return Quaternion(1, 0, 0, 0);
  forward = glm::normalize(forward);
  // A parallel `up` leaves the roll undefined. Looking straight down, (0, -1, 0), takes z as up
  // instead.
  if (std::abs(glm::dot(forward, up)) > 0.9999f) up = std::abs(forward.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
  return glm::quatLookAtLH(forward, up);
}

}  // namespace

SprayCanPose SprayCanPose::Aim(Vector3 hit, Vector3 normal, Vector3 stand, Vector3 centre) {
  const Quaternion r1 = LookRotation(-normal, Vector3(0, 1, 0));
  const Vector2 flat(hit.x - stand.x, hit.z - stand.z);
  // A hit 1.5 units from `stand` gives 0.5, so the can stands 2 units back; from 3 units on it
  // stays at 2.5.
  const float k = std::min(glm::length(flat) / 3, 1.0f);
  const Vector3 toCentre = centre - hit;
  const float gap = glm::length(toCentre);
  // A hit at the centre has no direction; the zero vector makes LookRotation return the identity.
  const Vector3 d = gap > 1e-5f ? toCentre / gap : Vector3(0);
  const Quaternion r2 = LookRotation(d, Vector3(0, 1, 0));
  SprayCanPose pose;
  pose.rotation = glm::normalize(glm::slerp(r1, r2, 0.5f));
  pose.position = hit - pose.rotation * Vector3(0, 0, 1) * (k + 1.5f);
  return pose;
}

void SprayCanPose::Follow(Transform& can, float dt) const {
  const float step = ToolMotion::Approach(kFollowRate, dt);
  can.localPosition += step * (position - can.localPosition);
  can.localRotation = glm::normalize(glm::slerp(can.localRotation, rotation, step));
}

}  // namespace ws
