#pragma once
// The laser cut's screen: the finish button (shown once enough has been cut), the
// reset button and the swipe hint. Each button waits for an interstitial at its
// position first; the level handler names the positions from its step table.
#include <string>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/ScreenUI.h"

namespace ws {

class SwipeHint;

class WoodLaserCutUIView : public ScreenView {
 public:
  Handle<SceneObject> finishButton;
  Handle<SwipeHint> tutorialSwipe;
  std::string finishPosition = "woodlaser_cut_done";
  std::string resetPosition = "woodlaser_cut_reset";
  Callback<> OnFinish;
  Callback<> OnReset;

  void SetFinishButtonEnabled(bool flag);
  bool FinishButtonEnabled() const;
  // The finish button: the interstitial, then OnFinish.
  void Finish();
  // The reset button: the interstitial, then OnReset.
  void ResetState();

  void Dump(nlohmann::ordered_json& out) const override;
};

}  // namespace ws
