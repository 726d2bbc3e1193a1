/*
 * Fills the colour bar once, has it choose again whenever the screen is enabled, and shows or
 * hides the two buttons. A press asks for an interstitial, then raises the callback that the spray
 * step sets in its Initialize.
 */
#include "woodlaser/WoodLaserSprayUIView.h"

#include "engine/SceneObject.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"
#include "woodlaser/WoodLaserSkinCustomization.h"

namespace ws {

void WoodLaserSprayUIView::Initialize() {
  // The flag takes the result of Fill, so a failed fill is tried again at the next Start or
  // OnEnable.
  if (initialized) return;
  UserData::Load(false);
  colorBar.HandTo(skinCustomization);
  // No select interstitial: a tap chooses at once.
  initialized = colorBar.Fill(
      *this, {.levelCounter = &UserData::woodLaserLevel, .unlockPosition = "unlock_color"}, tagUnlockSpawner,
      "WoodLaserSprayUIView");
}

void WoodLaserSprayUIView::OnEnable() {
  Initialize();
  colorBar.ChooseAgain();
}

void WoodLaserSprayUIView::SetFinishButtonActive(bool flag) {
  if (buttonFinish) buttonFinish->SetActive(flag);
  SetResetButtonActive(flag);
}

void WoodLaserSprayUIView::SetResetButtonActive(bool flag) {
  if (buttonReset) buttonReset->SetActive(flag);
}

void WoodLaserSprayUIView::Finish() {
  // The advert may end after the screen is gone, so the handle is checked before the callback.
  Handle<WoodLaserSprayUIView> self(this);
  AdsUtility::ShowInterstitialAds("woodlaser_spray_paper_finish", [self] {
    if (self) self->OnFinish();
  });
}

void WoodLaserSprayUIView::ResetState() {
  Handle<WoodLaserSprayUIView> self(this);
  AdsUtility::ShowInterstitialAds("woodlaser_spray_paper_reset", [self] {
    if (self) self->OnReset();
  });
}

}  // namespace ws
