#pragma once
// The clean step's screen: reset at all times, finish once the board is
// clean, and the swipe hint. Its buttons raise OnFinish and OnResetState; in a
// level the handler puts each behind its interstitial ("woodcarve_clean_done",
// "woodcarve_clean_reset").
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
  // The finish button.
  void Finish() { OnFinish.Invoke(); }
  // The reset button.
  void ResetState() { OnResetState.Invoke(); }
  void Dump(nlohmann::ordered_json& out) const override;
};

}  // namespace ws
