#pragma once
// The lathe's own screens in the workshop, for the woodturning level: the cut
// step's (reset, done, the coins, the piece's name, the chisels) and the
// evaluation's show with the level-complete screen.
#include <string>

#include "engine/Scene.h"

namespace ws {

class Button;
class GameAssets;
class Text;
class WoodturningCutUIView;
class WoodturningEvaluateStep;
struct WorkshopStage;

class LatheScreens {
 public:
  // The cut step's screen in the stage's screen object.
  struct CutScreen {
    Button* reset;
    Button* done;
    Text* title;
    WoodturningCutUIView* chisels;
  };
  static CutScreen BuildCutScreen(Scene& scene, WorkshopStage& stage, GameAssets& assets);
  // The evaluation step with its backdrop, confetti and level-complete screen.
  static WoodturningEvaluateStep& BuildEvaluation(Scene& scene, WorkshopStage& stage, const std::string& dataDir);
};

}  // namespace ws
