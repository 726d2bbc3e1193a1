#pragma once
// A level of one finishing step on a turned piece; it owns the level's paint
// textures from Initiate to Release, as the woodturning level does.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "level/LevelHandler.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class RenderTexture;
class WoodShapeController;

class FinishingPlayLevel : public LevelHandler {
 public:
  Handle<StepBase> step;
  Handle<WoodShapeController> wood;
  RenderTexture* targetPaintTexture = nullptr;
  RenderTexture* renderPassTempTexture = nullptr;
  RenderTexture* targetCachedTexture = nullptr;
  // The piece the step works on, cut to its profile again for every round.
  std::shared_ptr<const PatternTemplate> target;
  // The step's own reset (each finishing step has its own), set with the step.
  std::function<void()> resetStep;
  // Seconds between done and the next round.
  float replayDelay = 2.0f;

  void Initiate() override;
  void StartLevel() override { StartSteps(); }
  void ClearLevel() override { ClearSteps(); }
  // Releases the step, then gives the paint textures back to the pool.
  void Release() override;

  // The done control: the step ends, and after replayDelay a new round
  // begins on a piece cut to the target again.
  void NextState();
  // The reset control: the step's own reset while it plays.
  void ResetState();

  // Adds the mode and the piece's edge.
  nlohmann::ordered_json Dump() const override;
  void AddTo(StateHash& hash) const override;

 private:
  Routine ReplayAfter(float seconds);
};

}  // namespace ws
