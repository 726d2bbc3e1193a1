#pragma once
// A level of one finishing step on a turned piece; it owns the level's paint
// textures from Initiate to Release, as the woodturning level will.
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "level/LevelHandler.h"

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

  void Initiate() override;
  void StartLevel() override { StartSteps(); }
  void ClearLevel() override { ClearSteps(); }
  // Releases the step, then gives the paint textures back to the pool.
  void Release() override;

  // Adds the mode and the piece's edge.
  nlohmann::ordered_json Dump() const override;
};

}  // namespace ws
