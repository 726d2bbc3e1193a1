#pragma once
// The workshop every lathe scene stands in: the lathe's working parts, the
// backdrop, the table under the machine, the machine itself, the chosen
// log's skin on the piece and on its chips, and a canvas for the step's
// screen. The whole woodturning level, the lathe alone and each finishing step
// alone build on it.
#include <string>

#include "engine/Scene.h"
#include "woodturning/LatheRig.h"

namespace ws {

class Canvas;
class GameAssets;
class WoodturningSkinCustomization;

struct WorkshopStage {
  SceneObject* root = nullptr;
  LatheRig rig;
  // The record's log and table (or the first ones of a new record).
  std::string logId;
  std::string tableId;
  WoodturningSkinCustomization* customization = nullptr;
  Canvas* canvas = nullptr;
  // The screen's area inside the canvas's safe area, stretched over it.
  SceneObject* ui = nullptr;

  // Builds it all under an object named `rootName`; the screen object is
  // named `uiName` and is a ScreenView.
  static WorkshopStage Build(Scene& scene, GameAssets& assets, const std::string& rootName, const std::string& uiName);
};

}  // namespace ws
