#pragma once
// The lathe as a level of its own: the cut step with its done and reset
// controls, the target pieces one after another, the accuracy when done.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "level/LevelHandler.h"
#include "woodturning/PatternCollection.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class WoodturningCutStep;
class WoodturningSkinCustomization;
class WoodShapeController;
class Text;

class TurningPlayLevel : public LevelHandler {
 public:
  Handle<WoodturningCutStep> cutStep;
  Handle<WoodShapeController> wood;
  Handle<Text> textTitle;
  // Spawns the chosen chisel from the catalogue (the chisel buttons use it too).
  Handle<WoodturningSkinCustomization> customization;
  // The targets played in turn (the common list, or the one --target file).
  PatternCollection targets;
  int targetIndex = 0;
  // Percent from the last done, or below 0 while cutting.
  float accuracy = -1;
  // Seconds the score shows before the next piece.
  float nextPieceDelay = 2.5f;

  void Initiate() override;
  void StartLevel() override;
  void ClearLevel() override { ClearSteps(); }
  void Release() override { ReleaseSteps(); }

  // The done control: score the piece, end the cut, then the next piece.
  void Done();
  // The reset control: a fresh log, the chisel back at rest.
  void Reset();
  // Spawns the chisel `id` as its button does.
  void SelectChisel(std::string_view id);
  // "level" of the state dump.
  nlohmann::ordered_json Dump() const;

 private:
  void PlayTarget(int index);
  void PlaceDrawing();
  Routine NextPieceAfter(float seconds);
};

}  // namespace ws
