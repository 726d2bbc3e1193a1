#pragma once
// The lathe alone (`--play turning`): the cut step with its done and reset
// controls, then the evaluation step and the level-complete screen, the
// target pieces one after another, without the finishing steps the whole
// woodturning level plays between them.
#include <memory>
#include <string>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "woodturning/CutStepLevelHandler.h"
#include "woodturning/PatternCollection.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class RenderTexture;
class WoodturningCutStep;
class WoodturningEvaluateStep;
class WoodturningSkinCustomization;
class WoodShapeController;
class Text;

class TurningPlayLevel : public CutStepLevelHandler {
 public:
  Handle<Text> textTitle;
  // Spawns the chosen chisel from the catalogue (the chisel buttons use it too).
  Handle<WoodturningSkinCustomization> customization;
  // The targets played in turn (the common list, or the one --target file).
  PatternCollection targets;
  int targetIndex = 0;
  Handle<WoodturningEvaluateStep> evaluateStep;
  // The most coins a level pays before the x3 advert.
  int maxReward = 300;

  // The cut step, then the evaluation step; the paint texture the log wears.
  void Initiate() override;
  void StartLevel() override;
  void Release() override;

  // The done control: end the cut; the evaluation follows.
  void Done();
  // Both buttons of the level-complete screen: the next piece.
  void NextLevel();
  // The reset control: a fresh log, the chisel back at rest.
  void Reset();
  // Spawns the chisel `id` as its button does.
  void SelectChisel(std::string_view id);
  // Adds the accuracy once the piece is scored (null while cutting).
  nlohmann::ordered_json Dump() const override;
  void AddTo(StateHash& hash) const override;

  // The piece's display title (PieceTitle::Of).
  static std::string Title(const std::string& id);

 private:
  void PlayTarget(int index);

  RenderTexture* paintTexture_ = nullptr;
  // Where the log rests on the lathe; the evaluation moves it away.
  Vector3 woodPosition_{0};
  Quaternion woodRotation_{1, 0, 0, 0};
};

}  // namespace ws
