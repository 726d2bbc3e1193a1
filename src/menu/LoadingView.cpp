/*
 * Builds the loading screen and runs its timeline. OpenAsStartLoading starts StartRoutine, which
 * moves the bar through FillTo, one awaited tween after another, and waits for the content and the
 * adverts in between. Open shows the same screen with no routine, so the caller has to end it.
 * Close is the common way out: it stops the routine, brings the banner back and raises OnClose
 * last, when the screen is already hidden.
 */
#include "menu/LoadingView.h"

#include "economy/PopupKit.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "engine/Ease.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"

namespace ws {

void LoadingView::OpenAsStartLoading() {
  startLoading = true;
  Show();
  AdsUtility::SetBannerVisibility(false);
  StartCoroutine(StartRoutine());
}

void LoadingView::Open() {
  startLoading = false;
  Show();
  AdsUtility::SetBannerVisibility(false);
}

void LoadingView::Close() {
  // Ends a start routine still under way, which would otherwise go on to ask for adverts behind a
  // hidden screen.
  StopAllCoroutines();
  Hide();
  AdsUtility::SetBannerVisibility(true);
  // Open does not touch the bar, so after this it shows full; StartRoutine sets it back to 0.
  SetFill(1);
  OnClose.Invoke();
}

void LoadingView::SetFill(float value) {
  if (imageFilled) imageFilled->fillAmount = value;
}

float LoadingView::Fill() const { return imageFilled ? imageFilled->fillAmount : 0.0f; }

Routine LoadingView::FillTo(float value, float seconds) {
  // The tween's callbacks hold a handle, not `this`: once the view is gone the getter gives 0 and
  // the setter does nothing.
  Handle<LoadingView> self(this);
  Tween t = Tween::To<float>([self] { return self ? self->Fill() : 0.0f; },
                             [self](float v) {
                               if (self) self->SetFill(v);
                             },
                             value, seconds)
                .SetEase(Ease::InOutQuad)
                .SetTarget(this);
  co_await WaitTween{t.id()};
}

Routine LoadingView::StartRoutine() {
  appOpenTries_ = 0;
  SetFill(0);
  // Each draw in a statement of its own: a call's arguments go in the order
  // the compiler likes, and a seed must give the same bar in every build.
  const float firstSeconds = Random::Range(2.0f, 2.5f);
  // The two target ranges do not overlap (0.6 is below 0.7), so the bar never moves backwards
  // between the steps.
  co_await FillTo(Random::Range(0.4f, 0.6f), firstSeconds);
  co_await WaitSeconds{0.7f};
  const float secondSeconds = Random::Range(2.0f, 2.5f);
  co_await FillTo(Random::Range(0.7f, 0.9f), secondSeconds);
  // Up to here the routine takes 6.7 to 7.7 seconds, however soon the content is ready: two fills
  // of 2 to 2.5, then pauses of 0.7 and 2.
  co_await WaitSeconds{2};
  while (IsContentReady && !IsContentReady()) co_await NextFrame{};
  // Runs even when the adverts are already up, and before the bar is allowed to reach its end.
  if (OnBarWaiting) OnBarWaiting();
  while (!AdsUtility::IsInitiated()) co_await NextFrame{};
  co_await FillTo(1, 0.35f);
  const UserData* record = UserData::current.get();
  // A missing record counts as a first launch: no app-open advert is tried.
  if (!record || record->sessionCount < 2) {
    co_await WaitSeconds{kFirstLaunchCloseDelay};
    Close();
    co_return;
  }
  while (true) {
    ++appOpenTries_;
    if (AdsUtility::ShowAppOpenAds()) co_return;  // its closing closes the screen
    // Checked before the wait, so 16 failed tries have 15 pauses between them, 3.75 seconds in
    // all.
    if (appOpenTries_ >= kAppOpenTries) break;
    co_await WaitSecondsRealtime{kAppOpenRetrySeconds};
  }
  Close();
}

void LoadingView::Dump(nlohmann::ordered_json& out) const {
  out["bar"] = Fill();
  out["startLoading"] = startLoading;
  out["appOpenTries"] = appOpenTries_;
}

LoadingView& LoadingView::Build(Scene& scene, Transform& parent) {
  SceneObject& root = PopupKit::Stretched(scene, parent, "LoadingView");
  auto& back = root.AddComponent<Image>();
  back.color = Palette::kCream;
  SceneObject& title = UiKit::MakeRect(scene, root.transform(), "textTitle", {0.5f, 0.5f}, {0, 260}, {900, 220});
  UiKit::MakeLabel(scene, title.transform(), "Label", "WOODSHOP", 170, Palette::kInk);
  SceneObject& track = UiKit::MakeRect(scene, root.transform(), "Bar", {0.5f, 0.5f}, {0, -120}, {760, 64});
  UiKit::MakeRoundedImage(track, {1, 1, 1, 0.96f}, 32).shadowColor = {0.23f, 0.18f, 0.16f, 0.15f};
  // The fill is 24 units smaller than the track each way, a 12 unit rim; its corner radius
  // follows, 32 - 12 = 20.
  SceneObject& fill = UiKit::MakeRect(scene, track.transform(), "imageFilled", {0.5f, 0.5f}, {0, 0}, {736, 40});
  Image& bar = UiKit::MakeRoundedImage(fill, Palette::kSun, 20);
  // SetFill works through fillAmount, which cuts the picture only when its type is Filled.
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillOrigin = Image::kOriginLeft;
  bar.fillAmount = 0;
  SceneObject& label = UiKit::MakeRect(scene, root.transform(), "textLoading", {0.5f, 0.5f}, {0, -230}, {700, 90});
  Text& text = UiKit::MakeLabel(scene, label.transform(), "Label", "LOADING...", 54, Palette::kInk);
  PopupKit::Localize(text, "loading");
  auto& view = root.AddComponent<LoadingView>();
  view.imageFilled = &bar;
  view.textLoading = &text;
  return view;
}

}  // namespace ws
