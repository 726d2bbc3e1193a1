/*
 * Takes a star score and routes it: above three goes straight to the review service, while a lower
 * score leaves the popup open with submit in place of later. Showing may be immediate or delayed,
 * and the delayed path lives in one tween, pendingShow_, which Show, ShowDelayed and Hide kill
 * first so that an old request cannot open the popup afterwards. Delayed calls, review answers and
 * button clicks hold a Handle and test it, since the popup may be gone when they run.
 */
#include "economy/RatePopup.h"

#include "economy/PopupKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"

#include "engine/Log.h"
#include "engine/ReviewService.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/UserData.h"

namespace ws {

void RatePopup::Awake() {
  // Read once here and not at a showing: after a five-star pick the fifth star is white and would
  // be taken for the unlit colour.
  if (startImages[4]) colorGrayStar = startImages[4]->color;
}

void RatePopup::Present() {
  PlayShowAnimation(main.Get(), canvasGroup.Get(), backgroundImage.Get(), kBackgroundOpacity);
  starScore = 0;
  UpdateStars();
  // Nothing of the last showing's answer stays: submit comes with a low score.
  if (submitButton) submitButton->SetActive(false);
  // Build puts both buttons on the same spot, so exactly one of them may be active at a time.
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
                   if (self) self->ShowWhenFree();
                 }).SetTarget(this);
}

void RatePopup::ShowWhenFree() {
  if (!mayShow || mayShow()) {
    Show();
    return;
  }
  // Never stacked on another popup nor over a level: ask again shortly.
  Handle<RatePopup> self(this);
  // Kept in pendingShow_ like the first delay, so Hide or Show also ends the asking.
  pendingShow_ = Tween::DelayedCall(0.1f, [self] {
                   if (self) self->ShowWhenFree();
                 }).SetTarget(this);
}

void RatePopup::Hide() {
  pendingShow_.Kill();
  PlayHideAnimation(main.Get(), canvasGroup.Get(), backgroundImage.Get());
}

void RatePopup::UpdateStars() {
  // With a score of 3, indices 0 to 2 turn white and 3 and 4 take the unlit colour.
  for (int i = 0; i < static_cast<int>(startImages.size()); ++i)
    if (startImages[static_cast<size_t>(i)])
      startImages[static_cast<size_t>(i)]->color = i < starScore ? Color(1, 1, 1, 1) : colorGrayStar;
}

void RatePopup::SelectStar(int index) {
  starScore = index;
  UpdateStars();
  // A low pick stays open to change: 2 and then 4 still starts the review.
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
      // Set even if the popup has gone meanwhile, because the mark belongs to the player's record.
      if (launchError.empty() && UserData::current) UserData::current->rated = true;
      if (self) self->Hide();
    });
  });
}

void RatePopup::Dump(nlohmann::ordered_json& out) const { out["starScore"] = starScore; }

RatePopup& RatePopup::Build(Scene& scene, Transform& parent, const Sprite& star) {
  const Color unlit{0.9f, 0.88f, 0.86f, 0.4f};  // a faded star, not a dark one
  PopupKit::Frame f = PopupKit::MakeFrame(scene, parent, "RatePopup", {900, 900}, "title_rate", "DO YOU LIKE THE GAME?");
  auto& view = PopupKit::Attach(f, &RatePopup::main);
  Transform& panel = f.panel->transform();
  Handle<RatePopup> h(&view);
  for (int i = 0; i < 5; ++i) {
    // The offsets run -320, -160, 0, 160, 320, which centres the row on the third star.
    SceneObject& o = UiKit::MakeRect(scene, panel, "star" + std::to_string(i + 1), {0.5f, 0.5f},
                                     {(i - 2) * 160.0f, 40}, {140, 140});
    auto& image = o.AddComponent<Image>();
    image.sprite = star;
    image.color = unlit;
    auto& b = o.AddComponent<Button>();
    b.onClick.Add([h, i] {
      if (h) h->SelectStar(i + 1);
    });
    view.startImages[static_cast<size_t>(i)] = &image;
  }
  Button& submit = PopupKit::LabelButton(scene, panel, "buttonSubmit", nullptr, "SUBMIT", Palette::kTomato,
                                         {0.5f, 0}, {0, 90}, {520, 140});
  submit.onClick.Add([h] { if (h) h->Submit(); });
  submit.sceneObject().SetActive(false);
  Button& later = PopupKit::LabelButton(scene, panel, "buttonLater", "button_later", "LATER", Palette::kTeal,
                                        {0.5f, 0}, {0, 90}, {520, 140});
  later.onClick.Add([h] { if (h) h->Hide(); });
  view.submitButton = &submit.sceneObject();
  view.laterButton = &later.sceneObject();
  return view;
}

}  // namespace ws
