#include "economy/RatePopup.h"

#include "engine/Log.h"
#include "engine/ReviewService.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/UserData.h"

namespace ws {

void RatePopup::Awake() {
  if (startImages[4]) colorGrayStar = startImages[4]->color;
}

void RatePopup::Present() {
  PlayShowAnimation(main.Get(), canvasGroup.Get(), backgroundImage.Get(), kBackgroundOpacity);
  starScore = 0;
  UpdateStars();
  // Nothing of the last showing's answer stays: submit comes with a low score.
  if (submitButton) submitButton->SetActive(false);
  if (laterButton) laterButton->SetActive(true);
}

void RatePopup::Show() {
  pendingShow_.Kill();
  PopupUI::Show();
  Present();
}

void RatePopup::ShowDelayed(float delayed) {
  pendingShow_.Kill();
  Handle<RatePopup> self(this);
  pendingShow_ = Tween::DelayedCall(delayed, [self] {
                   if (self) self->Show();
                 }).SetTarget(this);
}

void RatePopup::Hide() {
  pendingShow_.Kill();
  PlayHideAnimation(main.Get(), canvasGroup.Get(), backgroundImage.Get());
}

void RatePopup::UpdateStars() {
  for (int i = 0; i < static_cast<int>(startImages.size()); ++i)
    if (startImages[static_cast<size_t>(i)])
      startImages[static_cast<size_t>(i)]->color = i < starScore ? Color(1, 1, 1, 1) : colorGrayStar;
}

void RatePopup::SelectStar(int index) {
  starScore = index;
  UpdateStars();
  if (starScore > 3) {
    StartReview();
    return;
  }
  if (submitButton) submitButton->SetActive(true);
  if (laterButton) laterButton->SetActive(false);
}

void RatePopup::StartReview() {
  ReviewService* review = ReviewService::Current();
  Handle<RatePopup> self(this);
  if (!review) {
    log::info("review: no review service; the prompt closes");
    Hide();
    return;
  }
  review->RequestReview([self, review](bool ok, const std::string& error) {
    if (!ok) {
      log::info("review: request failed ({})", error);
      if (self) self->Hide();
      return;
    }
    review->LaunchReview([self](const std::string& launchError) {
      if (launchError.empty() && UserData::current) UserData::current->rated = true;
      if (self) self->Hide();
    });
  });
}

void RatePopup::Dump(nlohmann::ordered_json& out) const { out["starScore"] = starScore; }

}  // namespace ws
