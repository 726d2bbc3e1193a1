#pragma once
// The lathe as a level of its own: the cut step with its done and reset
// controls, the target pieces one after another, the accuracy when done.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "woodturning/CutStepLevelHandler.h"
#include "woodturning/PatternCollection.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class WoodturningCutStep;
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
  // Percent from the last done, or below 0 while cutting.
  float accuracy = -1;
  // Seconds the score shows before the next piece.
  float nextPieceDelay = 2.5f;
  // Set by the game flow: the one piece of this level and the most it may
  // pay. With OnNextLevel set, done ends the level instead of playing on.
  std::shared_ptr<const PatternTemplate> indicatedPattern;
  int maxReward = 300;

  void StartLevel() override;

  // The done control: score the piece, end the cut, then the next piece
  // (or the level's end, when the game flow plays it).
  void Done();
  // Raises OnNextLevel with the level's duration taken.
  void NextLevel();
  // The reset control: a fresh log, the chisel back at rest.
  void Reset();
  // Spawns the chisel `id` as its button does.
  void SelectChisel(std::string_view id);
  // Adds the accuracy of the last done and the most the level pays.
  nlohmann::ordered_json Dump() const override;

 private:
  void PlayTarget(int index);
  void PlaceDrawing();
  Routine NextPieceAfter(float seconds);
};

}  // namespace ws
