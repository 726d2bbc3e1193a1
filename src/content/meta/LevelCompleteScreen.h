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
  // The screen starts hidden; `camera` places the stars. `beside`: in a
  // window wider than tall the card and its buttons stand right of the
  // piece, at the size a finger needs, instead of under it.
  static LevelCompleteParts Build(Scene& scene, Camera& camera, bool beside = false);
};

}  // namespace ws
