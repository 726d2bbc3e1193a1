/*
 * Puts an advert between the two button presses and the step's reactions: OnFinish and OnReset are
 * invoked from the advert's callback, not from the press itself.
 */
#include "woodlaser/WoodLaserCutUIView.h"

#include "services/AdsUtility.h"

namespace ws {

void WoodLaserCutUIView::SetFinishButtonEnabled(bool flag) {
  if (finishButton) finishButton->SetActive(flag);
}

// A missing button counts as not enabled.
bool WoodLaserCutUIView::FinishButtonEnabled() const { return finishButton && finishButton->activeSelf(); }

void WoodLaserCutUIView::Finish() {
  // The callback may run after the view is gone, so it holds a handle and tests it first.
  Handle<WoodLaserCutUIView> self(this);
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval(finishPosition, [self] {
    if (self) self->OnFinish.Invoke();
  });
}

void WoodLaserCutUIView::ResetState() {
  Handle<WoodLaserCutUIView> self(this);
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval(resetPosition, [self] {
    if (self) self->OnReset.Invoke();
  });
}

void WoodLaserCutUIView::Dump(nlohmann::ordered_json& out) const { out["finishButton"] = FinishButtonEnabled(); }

}  // namespace ws
