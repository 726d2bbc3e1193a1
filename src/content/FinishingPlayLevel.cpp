/*
 * Runs a single step as a whole level through the base handler's step list, and adds the piece's
 * outline to the state dump.
 */
#include "content/FinishingPlayLevel.h"

#include "woodturning/WoodShapeController.h"
#include "woodturning/paint/RenderTextureUtility.h"

namespace ws {

void FinishingPlayLevel::Initiate() {
  SetSteps({step});
  InitializeSteps();
}

void FinishingPlayLevel::Release() {
  ReleaseSteps();
  // The loop walks the fields' addresses, so the null lands in the fields themselves and no
  // pointer to a released texture stays behind.
  for (RenderTexture** rt : {&targetPaintTexture, &renderPassTempTexture, &targetCachedTexture}) {
    RenderTextureUtility::ReleaseRenderTexture(*rt);
    *rt = nullptr;
  }
}

nlohmann::ordered_json FinishingPlayLevel::Dump() const {
  nlohmann::ordered_json d;
  d["mode"] = "woodturning";
  d.update(LevelHandler::Dump());
  if (wood) {
    auto edge = nlohmann::ordered_json::array();
    for (const Vector2& p : wood->Edge()) edge.push_back({p.x, p.y});
    d["edge"] = std::move(edge);
  }
  return d;
}

}  // namespace ws
