#pragma once
// Builds the level-complete screen on a canvas of its own: the stars over the
// piece, the accuracy card with its bar and the coins, the keep and x3
// buttons, the continue hint, the coin fly and the confetti.
#include "engine/Scene.h"

namespace ws {

class Camera;
class ConfettiBurst;
class LevelCompletedUIView;

struct LevelCompleteParts {
  LevelCompletedUIView* view = nullptr;
  ConfettiBurst* confetti = nullptr;
};

class LevelCompleteScreen {
 public:
  // The screen starts hidden; `camera` places the stars.
  static LevelCompleteParts Build(Scene& scene, Camera& camera);
};

}  // namespace ws
