#include "woodturning/CutStepLevelHandler.h"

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

}  // namespace ws
