/*
 * Wires the clean screen's buttons to its callbacks at Start and shows or hides the finish button.
 * Each click tests its handle to the view first, and a view without a button just skips that
 * control.
 */
#include "woodcarve/WoodCarveCleanUIView.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

namespace ws {

void WoodCarveCleanUIView::Start() {
  Handle<WoodCarveCleanUIView> self(this);
  if (buttonReset) buttonReset->onClick.Add([self] {
      if (self) self->ResetState();
    });
  if (buttonFinish) buttonFinish->onClick.Add([self] {
      if (self) self->Finish();
    });
}

void WoodCarveCleanUIView::SetFinishButtonEnabled(bool flag) {
  if (buttonFinish) buttonFinish->sceneObject().SetActive(flag);
}

void WoodCarveCleanUIView::Dump(nlohmann::ordered_json& out) const {
  out["finishShown"] = buttonFinish && buttonFinish->sceneObject().activeSelf();
}

}  // namespace ws
