#pragma once
// The woodlaser spray screen: the colour bar (gradients along the lower row,
// the first colours above them, then two colours to a column), and the finish
// and reset buttons that appear once a spray touch ends. A tap on a colour
// chooses it at once; locked ones unlock by coins or a rewarded advert.
#include "economy/ColorChoiceBar.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/PopupUI.h"

namespace ws {

class TagUnlockSpawner;
class TutorialCurl;
class WoodLaserSkinCustomization;

class WoodLaserSprayUIView : public PopupUI {
 public:
  ColorChoiceBar colorBar;
  const TagUnlockSpawner* tagUnlockSpawner = nullptr;
  Handle<TutorialCurl> tutorialCurl;
  Handle<SceneObject> buttonReset;
  Handle<SceneObject> buttonFinish;
  Handle<WoodLaserSkinCustomization> skinCustomization;
  Callback<> OnReset;
  Callback<> OnFinish;
  bool initialized = false;

  void Initialize();
  void Start() override { Initialize(); }
  void OnEnable() override;

  // Both the finish and the reset button.
  void SetFinishButtonActive(bool flag);
  void SetResetButtonActive(bool flag);
  // The finish button: its interstitial, then OnFinish.
  void Finish();
  // The reset button: its interstitial, then OnReset.
  void ResetState();
};

}  // namespace ws
