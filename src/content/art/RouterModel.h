#pragma once
// The woodcarve router, a chunky gantry over the board: side rails on the
// bench, a bridge riding them along the board, a carriage across the bridge
// and the spindle with its bit, each slide a LatheMachine translator; and the
// big push button that shows the router is driven (a LatheButton).
#include "engine/Scene.h"

namespace ws {

class RouterModel {
 public:
  // The board's face, in the router's parent: the bit's tip rests there.
  static constexpr float kFaceHeight = 3.25f;

  // Builds the router (its root carries the LatheMachine).
  static Template Router();
  // The button, hidden until its step brings it in (its root carries the LatheButton).
  static SceneObject& Button(Scene& scene, Transform* parent);
};

}  // namespace ws
