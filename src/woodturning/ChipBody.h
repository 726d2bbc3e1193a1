#pragma once
// The motion of a loose chip: a unit-mass body without gravity, driven by forces and
// torques that act for one physics step, moving its object's local pose.
#include "engine/Component.h"
#include "engine/Math.h"

namespace ws {

class ChipBody : public Component {
 public:
  Vector3 velocity{0};
  // Radians per second about the object's own axes.
  Vector3 angularVelocity{0};

  // Force in the parent's frame for the next physics step.
  void AddForce(Vector3 force) { force_ += force; }
  // Torque about the object's own axes for the next physics step.
  void AddRelativeTorque(Vector3 torque) { torque_ += torque; }
  void FixedUpdate() override;

 private:
  Vector3 force_{0};
  Vector3 torque_{0};
};

}  // namespace ws
