#pragma once
// The clean step's screen: reset at all times, finish once the board is
// clean, and the swipe hint. Both buttons first offer an interstitial.
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/ScreenUI.h"

namespace ws {

class Button;
class SwipeHint;

class WoodCarveCleanUIView : public ScreenView {
 public:
  Handle<SwipeHint> tutorialSwipe;
  Handle<Button> buttonReset;
  Handle<Button> buttonFinish;
  Callback<> OnResetState;
  Callback<> OnFinish;

  // The buttons call Finish and ResetState.
  void Start() override;
  void SetFinishButtonEnabled(bool flag);
  // The interstitial at "woodcarve_clean_done", then OnFinish.
  void Finish();
  // The interstitial at "woodcarve_clean_reset", then OnResetState.
  void ResetState();
  void Dump(nlohmann::ordered_json& out) const override;
};

}  // namespace ws
