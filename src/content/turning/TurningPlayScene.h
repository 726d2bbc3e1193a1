#pragma once
// The playable lathe: the lathe's parts, its dressing, the cut step's screen,
// the evaluation and a level that plays the target pieces one after another.
// The whole woodturning level builds its cut screen and evaluation here too.
#include <memory>
#include <string>

#include "engine/Scene.h"

namespace ws {

class Button;
class GameAssets;
class Text;
class TurningPlayLevel;
class WoodturningCutUIView;
class WoodturningEvaluateStep;
struct WorkshopStage;

struct TurningPlayConfig {
  std::string assetsDir;
  std::string targetPath;  // empty: the common targets in turn
  std::string dataDir;     // where kept pieces leave their pictures
};

class TurningPlayScene {
 public:
  // Builds everything and starts the first piece; nullptr (logged) when the
  // chisels or targets cannot be loaded.
  static TurningPlayLevel* Build(Scene& scene, const TurningPlayConfig& config);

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
