#pragma once
// Adds the woodcarve clean step to a level in one call: the dust layer lying
// on the board (same grid, a hair above its face), the sander with its dust
// cloud and sanding sound, the check points, and the step's screen with
// reset, finish and the swipe hint.
#include "engine/Math.h"

namespace ws {

class Camera;
class DestructibleTerrain;
class Scene;
class Transform;
class WoodCarveCleanStep;

struct WoodCarveCleanSetup {
  Scene& scene;
  // The level's root; the step goes under it.
  Transform& root;
  // The board the dust lies on (its grid).
  const DestructibleTerrain& board;
  Camera& camera;
  // Where the step's screen goes (a canvas's safe area).
  Transform& ui;
  // Where the level lays the board under `root` while the step plays: flat, its face up.
  Vector3 boardPosition{-15, 3.25f, -15};
  Vector3 boardEuler{90, 0, 0};
};

class WoodCarveCleanBuilder {
 public:
  static WoodCarveCleanStep& Build(const WoodCarveCleanSetup& setup);
};

}  // namespace ws
