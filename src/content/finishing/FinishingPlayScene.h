#pragma once
// One finishing step of the lathe on its own (sanding, spray, pattern, decal),
// on a piece already cut to the target's profile: the workshop, the level's
// three paint textures with the paint bound to the log, the step's screen and
// a level of that step alone: what `--play sponge|spray|pattern|decal` opens.
// The whole woodturning level builds its finishing steps through the same
// factories, with its own done and reset.
#include <functional>
#include <memory>
#include <string>

#include "content/finishing/WorkshopStage.h"
#include "engine/Scene.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class FinishingPlayLevel;
class GameAssets;
class RenderTexture;
class StepBase;

// What a finishing step is built from: the workshop with its screen object
// (`stage.ui`), the target piece and the level's paint textures.
struct FinishingSetup {
  Scene& scene;
  GameAssets& assets;
  WorkshopStage& stage;
  std::shared_ptr<const PatternTemplate> target;
  RenderTexture* targetPaintTexture;
  RenderTexture* renderPassTempTexture;
  RenderTexture* targetCachedTexture;
  // What the screen's done and reset controls call: the level's, whichever
  // level hosts the step.
  std::function<void()> onDone;
  std::function<void()> onReset;
  // Filled by the factory: the step's own reset, for a level of that step alone.
  std::function<void()> resetStep;
  // The step is its level's only one: the piece starts where the steps before
  // it would leave it (in a whole level the cut step stands it on the lathe).
  bool playedAlone = false;
};

// Builds the step (and its screen under setup.stage.ui, its controls calling
// onDone and onReset); nullptr when it cannot.
using FinishingStepFactory = StepBase* (*)(FinishingSetup& setup);

struct FinishingPlayConfig {
  std::string assetsDir;
  std::string targetPath;  // empty: the first common target
  // Name of the step's screen object (the state dump's screen name).
  std::string screenName;
};

class FinishingPlayScene {
 public:
  // Builds everything and begins the step; nullptr (logged) when the target
  // or the step cannot be made.
  static FinishingPlayLevel* Build(Scene& scene, const FinishingPlayConfig& config, FinishingStepFactory make);
};

}  // namespace ws
