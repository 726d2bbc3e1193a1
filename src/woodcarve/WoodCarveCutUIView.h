#pragma once
// The cut step's screen: reset (top left) and a finish button that shows once
// the step allows it. Its buttons raise OnFinish and OnReset; in a level the
// handler puts each behind its interstitial.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/ScreenUI.h"

namespace ws {

class WoodCarveCutUIView : public Component, public ScreenUI {
 public:
  Handle<SceneObject> finishButton;
  Callback<> OnFinish;
  Callback<> OnReset;

  SceneObject& ScreenObject() const override { return sceneObject(); }
  void SetFinishButtonEnabled(bool flag);
  // The finish button.
  void Finish() { OnFinish.Invoke(); }
  // The reset button.
  void ResetState() { OnReset.Invoke(); }
  void Dump(nlohmann::ordered_json& out) const override;
};

}  // namespace ws
