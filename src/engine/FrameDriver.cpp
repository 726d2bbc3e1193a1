/*
 * Fixes the order within a frame: the observer can replay touches before BeginFrame gives them
 * phases for the scene.
 */
#include "engine/FrameDriver.h"

#include "engine/Clock.h"
#include "engine/FrameObserver.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace ws {

void FrameDriver::Step(Scene& scene, ManualClock* clock, float dt) {
  if (observer_) observer_->BeforeFrame(scene, dt);
  if (clock) clock->Advance(dt);
  Input::BeginFrame(dt);
  scene.Step(dt);
  if (observer_) observer_->AfterFrame(scene);
}

}  // namespace ws
