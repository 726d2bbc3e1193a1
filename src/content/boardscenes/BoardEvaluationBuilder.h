#pragma once
// Adds a board level's evaluation to its scene in one call: the step, the pivot
// that carries the board through the show, the board's face seen from behind,
// the backdrop, the renderers the show lifts, and the level-complete screen
// (with the confetti). All of it goes under the level's root, so it leaves with
// the level.
#include "engine/Scene.h"

namespace ws {

class BoardEvaluateStep;
class Camera;
class CameraPivot;
class Canvas;
class DestructibleTerrain;
class WoodCarveEvaluateStep;
class WoodLaserEvaluteStep;

struct BoardEvaluationSetup {
  // The level's root; the board's show pivots about its origin, 1.625 up.
  SceneObject& root;
  DestructibleTerrain& wood;
  CameraPivot& cameraPivot;
  Camera& camera;
};

class BoardEvaluationBuilder {
 public:
  static WoodCarveEvaluateStep& AddWoodCarve(Scene& scene, const BoardEvaluationSetup& setup);
  // The level sets the step's `level` and its `applyShadowAndDecor` hook.
  static WoodLaserEvaluteStep& AddWoodLaser(Scene& scene, const BoardEvaluationSetup& setup);
  // The level-complete screen's canvas, for the level handler's canvases; nullptr without one.
  static Canvas* ScreenCanvas(const BoardEvaluateStep& step);
};

}  // namespace ws
