/*
 * Runs a level made of a single cut step and reports its state as JSON or into a hash. Initiate
 * comes before StartLevel, since it supplies the step list that StartLevel starts.
 */
#include "woodturning/CutStepLevelHandler.h"

#include "engine/StateHash.h"
#include "woodturning/Chisel.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {

void CutStepLevelHandler::Initiate() {
  SetSteps({Handle<StepBase>(cutStep.Get())});
  InitializeSteps();
}

void CutStepLevelHandler::StartLevel() { StartSteps(); }

nlohmann::ordered_json CutStepLevelHandler::Dump() const {
  nlohmann::ordered_json d;
  d["mode"] = "woodturning";
  // Merged after `mode`, so an entry of the base with the same key would replace it.
  d.update(LevelHandler::Dump());
  d["target"] = cutStep && cutStep->patternConstructorTemplate ? cutStep->patternConstructorTemplate->id : "";
  if (wood) {
    auto edge = nlohmann::ordered_json::array();
    for (const Vector2& p : wood->Edge()) edge.push_back({p.x, p.y});
    d["edge"] = std::move(edge);
    d["isClear"] = wood->isClear;
  }
  d["chisel"] = cutStep && cutStep->currentChisel ? cutStep->currentChisel->id : "";
  return d;
}

void CutStepLevelHandler::AddTo(StateHash& hash) const {
  AddStepTo(hash);
  hash.Add(cutStep && cutStep->patternConstructorTemplate ? std::string_view(cutStep->patternConstructorTemplate->id)
                                                           : std::string_view());
  // Hashing the presence first keeps a missing log distinct from one that is there with an empty
  // edge.
  hash.AddValue(wood != nullptr);
  if (wood) {
    hash.AddValues(std::span<const Vector2>(wood->Edge()));
    hash.AddValue(wood->isClear);
  }
  hash.Add(cutStep && cutStep->currentChisel ? std::string_view(cutStep->currentChisel->id) : std::string_view());
}

}  // namespace ws
