#pragma once
// One step of a level (cut, sand, spray ...). The handler runs one step at a
// time and moves on once the step has set isCompleted.
#include "engine/Component.h"

namespace ws {

class StepBase : public Component {
 public:
  // Set by End(); cleared by Begin().
  bool isCompleted = false;

  virtual void Initialize() = 0;
  virtual void Release() = 0;
  virtual void StartLevel() = 0;
  virtual void ClearLevel() = 0;
  virtual void Begin() = 0;
  virtual void End() = 0;
  // Every frame while current; dt in seconds.
  virtual void OnUpdate(float dt) = 0;
};

}  // namespace ws
