#include "engine/FrameDriver.h"

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace ws {

void FrameDriver::Step(Scene& scene, ManualClock* clock, float dt) {
  if (clock) clock->Advance(dt);
  Input::BeginFrame(dt);
  scene.Step(dt);
}

}  // namespace ws
