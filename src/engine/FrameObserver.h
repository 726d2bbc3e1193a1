#pragma once
// Watches every frame the FrameDriver steps: a recorder keeps the touches and
// a state hash per frame, a replayer feeds the recorded touches back in.
namespace ws {

class Scene;

class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // Before the frame's touches are computed: Input::FedThisFrame() holds what
  // was fed since the last frame.
  virtual void BeforeFrame(Scene& scene, float dt) = 0;
  // After the scene has stepped.
  virtual void AfterFrame(Scene& scene) = 0;
};

}  // namespace ws
