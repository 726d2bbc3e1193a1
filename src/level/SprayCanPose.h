#pragma once
// Where a spray can stands to paint a point of the work, and how it gets
// there: the aim and follow every mode's can shares.
#include "engine/Math.h"

namespace ws {

class Transform;

struct SprayCanPose {
  // Local pose (the can's parent frame is the world frame).
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};

  // Share of the gap to its target the can closes a second (at 60 frames a second).
  static constexpr float kFollowRate = 5;

  // The can aimed at `hit` (surface normal `normal`): pointing halfway between
  // straight into the surface and towards `centre`, standing 1.5 to 2.5 units
  // back, further the further `hit` lies from `stand` in x and z.
  static SprayCanPose Aim(Vector3 hit, Vector3 normal, Vector3 stand, Vector3 centre);
  // Moves `can`'s local pose towards this one over `dt` seconds.
  void Follow(Transform& can, float dt) const;
};

}  // namespace ws
