#pragma once
// A level of the cut step alone, on the lathe's parts: what the headless
// sandbox plays.
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "level/LevelHandler.h"

namespace ws {

class WoodShapeController;
class WoodturningCutStep;

class CutStepLevelHandler : public LevelHandler {
 public:
  Handle<WoodturningCutStep> cutStep;
  Handle<WoodShapeController> wood;

  // Lists the cut step and initialises it (once per handler).
  void Initiate() override;
  // Starts the cut step on its target and begins it.
  void StartLevel() override;
  void ClearLevel() override { ClearSteps(); }
  void Release() override { ReleaseSteps(); }

  // Adds the mode, the target, the profile's edge, isClear and the chisel in use.
  nlohmann::ordered_json Dump() const override;
  void AddTo(StateHash& hash) const override;
};

}  // namespace ws
