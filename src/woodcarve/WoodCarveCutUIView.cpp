/*
 * Shows or hides the finish button and dumps its state; without a button, the dump says false.
 */
#include "woodcarve/WoodCarveCutUIView.h"

#include "engine/SceneObject.h"

namespace ws {

void WoodCarveCutUIView::SetFinishButtonEnabled(bool flag) {
  if (finishButton) finishButton->SetActive(flag);
}

void WoodCarveCutUIView::Dump(nlohmann::ordered_json& out) const {
  out["finishButton"] = finishButton && finishButton->activeSelf();
}

}  // namespace ws
