#pragma once
// One frame of the game, the same wherever it runs: in a window, in a script,
// under a built-in player or in the lathe sandbox.
namespace ws {

class FrameObserver;
class ManualClock;
class Scene;

class FrameDriver {
 public:
  // Advances `clock` by `dt` seconds when the run steps its own clock (pass
  // nullptr under a wall clock), turns the fingers into this frame's touches
  // and steps the scene once.
  static void Step(Scene& scene, ManualClock* clock, float dt);
  // Every frame of the process is shown to `observer` (nullptr: none); it
  // must outlive its use.
  static void SetObserver(FrameObserver* observer) { observer_ = observer; }

 private:
  static inline FrameObserver* observer_ = nullptr;
};

}  // namespace ws
