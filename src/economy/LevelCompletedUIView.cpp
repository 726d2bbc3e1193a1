/*
 * Runs the end-of-level screen as two coroutines with button handlers between them. Open resets
 * the state and starts OpeningSequence, which counts the accuracy up, lights the stars and ends in
 * Finish, where input is let through and the offers appear. ClaimX3, KeepIt and GoNext lead to
 * StartCollection, whose coroutine pays the coins into the player record and then leaves, through
 * the chest popup on some levels. The flags productKept, claimX3 and collecting_ decide which
 * buttons show and stop late advert callbacks from acting twice. Tweens and callbacks hold the
 * view by Handle, because they can outlive it.
 */
#include "economy/LevelCompletedUIView.h"

#include <algorithm>
#include <cmath>

#include "economy/CashInfoView.h"
#include "economy/CoinPayout.h"
#include "economy/CollectParticles.h"
#include "economy/GlowStar.h"
#include "economy/RewardChestPopup.h"
#include "economy/SharedPopupManager.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/GameUtilsNoti.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"
#include "services/AnalyticsController.h"
#include "services/AudioUtils.h"

namespace ws {
namespace {

// Null for a missing component and for one at the root, which SetShown then ignores, so an unset
// scene reference needs no check at the call.
SceneObject* ParentOf(const Component* c) {
  Transform* p = c ? c->transform().parent() : nullptr;
  return p ? &p->sceneObject() : nullptr;
}

void SetShown(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Fades `o`'s group from transparent to opaque after `delay` seconds.
void FadeIn(SceneObject& o, float seconds, float delay = 0) {
  CanvasGroup* group = o.GetComponent<CanvasGroup>();
  if (!group) group = &o.AddComponent<CanvasGroup>();
  // An earlier fade on the same group would keep writing alpha against this one. Alpha drops to 0
  // before the delay starts, so the object stays invisible while it waits.
  TweenManager::Instance().KillTarget(group);
  group->alpha = 0;
  Handle<CanvasGroup> h(group);
  Tween::To<float>([h] { return h ? h->alpha : 1.0f; },
                   [h](float a) {
                     if (h) h->alpha = a;
                   },
                   1.0f, seconds)
      .SetDelay(delay)
      .SetTarget(group);
}

// Only x moves, so the button keeps its height. The tween is keyed to the rect, which lets a new
// slide replace one still running.
void SlideX(RectTransform& rect, float x, float seconds) {
  TweenManager::Instance().KillTarget(&rect);
  Handle<RectTransform> h(&rect);
  Tween::To<float>([h] { return h ? h->anchoredPosition.x : 0.0f; },
                   [h](float v) {
                     if (h) h->anchoredPosition.x = v;
                   },
                   x, seconds)
      .SetTarget(&rect);
}

}  // namespace

int LevelCompletedUIView::RewardFor(float accuracy, float multiplier) {
  return static_cast<int>(std::trunc(accuracy * multiplier));
}

float LevelCompletedUIView::CountDuration(float accuracy) { return std::clamp(accuracy * 0.03f, 1.0f, 2.5f); }

std::string LevelCompletedUIView::PercentText(float percent) {
  // nearbyint follows the default rounding mode, which rounds halves to even.
  return std::to_string(static_cast<long>(std::nearbyint(percent))) + "%";
}

void LevelCompletedUIView::TakeStartPositions() {
  if (startPositionsTaken_) return;
  // Read once only: LayoutButtons slides a lone button to x 0, and a later reading would take that
  // for its laid-out place.
  startPositionsTaken_ = true;
  if (buttonKeep) keepStart_ = RectTransform::Of(buttonKeep->sceneObject()).anchoredPosition;
  if (buttonClaimX3) claimStart_ = RectTransform::Of(buttonClaimX3->sceneObject()).anchoredPosition;
}

void LevelCompletedUIView::Open(bool kept, bool claimed) {
  TakeStartPositions();
  productKept = kept;
  claimX3 = claimed;
  // The single amount, whatever `claimed` says; only the reward callback in ClaimX3 triples it.
  reward = RewardFor(accuracy, rewardMultiplier);
  collecting_ = false;
  sceneObject().SetActive(true);
  StopAllCoroutines();
  if (CollectParticles* coins = collectParticleCoin.Get()) {
    if (sourceCoinTransform) coins->PlaceAt(*sourceCoinTransform);
    // Collection reads lifeTime and duration back to time the payout, so changing them here also
    // changes when and how fast the money rises.
    coins->lifeTime = 1.5f;
    coins->emissionRate = 30;
    coins->duration = 0.5f;
    coins->disappearThreshold = 0.05f;
    coins->UpdateProperties();
  }
  OnShown.Invoke();
  StartCoroutine(OpeningSequence());
}

void LevelCompletedUIView::Close() {
  // The accuracy count and the payout are both keyed to the view and stop here, the payout
  // wherever it stands. Button fades and slides have their own targets and are not affected.
  TweenManager::Instance().KillTarget(this);
  if (sceneObject().activeSelf()) Hide();
}

void LevelCompletedUIView::PlaceStars() {
  SceneObject* group = glowStars.empty() ? nullptr : ParentOf(glowStars.front().Get());
  if (!group || !camera) return;
  RectTransform& stars = RectTransform::Of(*group);
  RectTransform* area = stars.parentRect();
  const Vector3 screen = camera->WorldToScreenPoint(glowStarWorldPosition);
  Vector2 at;
  if (!area || !area->ScreenPointToLocal({screen.x, screen.y}, at)) return;
  // Over the piece where there is room; on a short screen the piece's top may
  // lie under the coin counter or above the screen, and the whole group stays
  // inside its area instead.
  const Rect r = area->rect();
  const Rect own = stars.rect();
  // Half the group's size, capped at half the area's, so the clamp's lower bound can't pass its
  // upper one. In an area from -500 to 500, a group 400 wide may centre between -300 and 300; one
  // 1200 wide gets a half of 500 and sits at 0.
  const Vector2 half = glm::min(Vector2(own.width, own.height), Vector2(r.width, r.height)) * 0.5f;
  at = glm::clamp(at, r.min() + half, r.max() - half);
  // With both anchors in the middle of the area, the position counts from its centre, hence the
  // subtraction below.
  stars.anchorMin = stars.anchorMax = {0.5f, 0.5f};
  stars.anchoredPosition = at - r.center();
}

void LevelCompletedUIView::ShowCount(float shown) {
  shownAccuracy_ = shown;
  if (imageProgress) imageProgress->fillAmount = shown * 0.01f;
  if (textAccuracy) textAccuracy->text = PercentText(shown);
  // An x3 reward earned while the count still runs shows the tripled coins.
  if (textReward && !claimX3) textReward->text = std::to_string(RewardFor(shown, rewardMultiplier));
  // Releases OpeningSequence before the count is over. The flag must be cleared before the first
  // ShowCount of an opening, since a threshold of 0 sets it at once.
  if (shown >= accuracyThresholds_1) starsMayBegin_ = true;
}

Routine LevelCompletedUIView::OpeningSequence() {
  SetShown(blocker.Get(), true);
  PlaceStars();
  for (auto& star : glowStars)
    if (star) star->LightOff();
  starsLit_ = 0;
  for (Button* b : {buttonClaimX3.Get(), buttonRetry.Get(), buttonKeep.Get()})
    if (b) b->sceneObject().SetActive(false);
  SetShown(ParentOf(textGoNext.Get()), false);
  SetShown(ParentOf(textReward.Get()), true);
  starsMayBegin_ = false;
  countDone_ = false;
  if (textReward) textReward->text = "0";
  ShowCount(0);

  shownAccuracy_ = 0;
  Handle<LevelCompletedUIView> self(this);
  // The setter goes through ShowCount, so the bar, the percentage, the coins and the star flag all
  // follow one value.
  Tween::To<float>([self] { return self ? self->shownAccuracy_ : 0.0f; },
                   [self](float v) {
                     if (self) self->ShowCount(v);
                   },
                   accuracy, CountDuration(accuracy))
      .SetEase(Ease::Linear)
      .OnComplete([self] {
        if (self) self->countDone_ = true;
      })
      .SetTarget(this);
  while (!starsMayBegin_ && !countDone_) co_await NextFrame{};
  // An accuracy under the first threshold ends the wait through countDone_ and lights nothing: 12
  // against 20 counts for one second and goes straight to Finish.
  if (starsMayBegin_) {
    auto light = [this](int i) {
      if (i < static_cast<int>(glowStars.size()) && glowStars[i]) glowStars[i]->LightOn();
      starsLit_ = i + 1;
    };
    // The final accuracy picks the number of stars, not the value shown so far. At 65 the count
    // takes 1.95 s and passes 20 after about 0.6 s, so three stars light while the number still
    // climbs.
    if (accuracy >= accuracyThresholds_3) {
      AudioUtils::PlayStars(3);
      light(0);
      co_await WaitSecondsRealtime{0.2f};
      light(1);
      co_await WaitSecondsRealtime{0.35f};
      light(2);
    } else if (accuracy >= accuracyThresholds_2) {
      AudioUtils::PlayStars(2);
      light(0);
      co_await WaitSecondsRealtime{0.2f};
      light(1);
    } else {
      AudioUtils::PlayStars(1);
      light(0);
    }
  }
  Finish();
}

// Can run before the count has ended, so the amounts here come from `accuracy`, not from
// shownAccuracy_. Buttons are laid out first, and only those left active fade in; the hint's text
// stays transparent for 2.6 s.
void LevelCompletedUIView::Finish() {
  SetShown(blocker.Get(), false);
  if (textRewardClaimed) textRewardClaimed->text = std::to_string(RewardFor(accuracy, rewardMultiplier) * 3);
  LayoutButtons();
  for (Button* b : {buttonClaimX3.Get(), buttonKeep.Get()})
    if (b && b->sceneObject().activeSelf()) FadeIn(b->sceneObject(), 0.35f);
  if (SceneObject* hint = ParentOf(textGoNext.Get())) {
    hint->SetActive(true);
    FadeIn(textGoNext->sceneObject(), 0.35f, 2.6f);
  }
}

// Called again after each offer is taken. Two open offers sit at their start positions, a single
// one slides to the middle, and a taken one is hidden. Setting the start positions also undoes the
// slide of an earlier opening.
void LevelCompletedUIView::LayoutButtons() {
  TakeStartPositions();
  const bool keepShown = !productKept;
  const bool claimShown = !claimX3;
  if (Button* keep = buttonKeep.Get()) {
    keep->sceneObject().SetActive(keepShown);
    RectTransform& rect = RectTransform::Of(keep->sceneObject());
    if (keepShown && claimX3)
      SlideX(rect, 0, 0.2f);
    else if (keepShown)
      rect.anchoredPosition = keepStart_;
  }
  if (Button* claim = buttonClaimX3.Get()) {
    claim->sceneObject().SetActive(claimShown);
    RectTransform& rect = RectTransform::Of(claim->sceneObject());
    if (claimShown && productKept)
      SlideX(rect, 0, 0.2f);
    else if (claimShown)
      rect.anchoredPosition = claimStart_;
  }
}

void LevelCompletedUIView::ClaimX3() {
  // Tested here and again in the callback, because the player can start the collection before the
  // advert's reward arrives.
  if (claimX3 || collecting_) return;
  Handle<LevelCompletedUIView> self(this);
  AdsUtility::ShowRewardedAds("claimx3", [self] {
    // A reward that arrives once the coins are on their way changes nothing.
    if (!self || self->claimX3 || self->collecting_) return;
    // Tripled after truncation, to match the amount on the button: 85.5 at 3 coins gives 256, then
    // 768, not the 769 of a late truncation.
    self->reward = RewardFor(self->accuracy, self->rewardMultiplier) * 3;
    self->claimX3 = true;
    AudioUtils::PlayClaimCoin();
    if (self->textReward) self->textReward->text = std::to_string(self->reward);
    self->LayoutButtons();
    // With the piece kept as well there is no offer left, so the coins go without another tap.
    // KeepIt does the same in the other order.
    if (self->productKept) self->StartCollection();
  });
}

void LevelCompletedUIView::KeepIt() {
  if (productKept || collecting_ || !UserData::current) return;
  UserData& record = *UserData::current;
  // Exactly kKeepPrice coins are enough.
  if (record.money < kKeepPrice) {
    GameUtils::ShowNoti("NOT ENOUGH COINS");
    return;
  }
  // Kept first, paid after: a piece that cannot be kept costs nothing and changes nothing.
  if (KeepProduct && !KeepProduct()) {
    log::warn("The piece could not be kept; no coins were taken");
    GameUtils::ShowNoti(kKeepFailedNotice);
    return;
  }
  record.AddMoney(-kKeepPrice);
  // The piece and its price reach the disk together, at once: a kill before CONTINUE loses neither.
  UserData::Save();
  if (CashInfoView* cash = CashInfoView::Current()) cash->UpdateCash();
  AudioUtils::PlayUnlockCoin();
  productKept = true;
  LayoutButtons();
  if (claimX3) StartCollection();
  if (AnalyticsController* analytics = AnalyticsController::Existing()) analytics->LogEvent("keep_item");
}

void LevelCompletedUIView::GoNext() { StartCollection(); }

void LevelCompletedUIView::Retry() {
  Handle<LevelCompletedUIView> self(this);
  AdsUtility::ShowRewardedAds("retry", [self] {
    // Once the coins are flying the level is being paid, and a retry no longer applies. Before
    // that, the screen closes without paying `reward`.
    if (!self || self->collecting_) return;
    SetShown(self->blocker.Get(), true);
    self->Close();
    self->OnRetry.Invoke();
  });
}

void LevelCompletedUIView::StartCollection() {
  // One collection per opening: a second start would pay the level twice.
  if (collecting_) return;
  // Cleared only by Open, so it also holds off the offers and the retry until the screen opens
  // again.
  collecting_ = true;
  StartCoroutine(Collection());
}

Routine LevelCompletedUIView::Collection() {
  SetShown(blocker.Get(), true);
  SetShown(ParentOf(textReward.Get()), false);
  CollectParticles* coins = collectParticleCoin.Get();
  const float lifeTime = coins ? coins->lifeTime : 1.5f;
  const float duration = coins ? coins->duration : 0.5f;
  if (coins) {
    if (CashInfoView* cash = CashInfoView::Current()) coins->targetTransform = cash->rectTransformCoin;
    coins->Play();
  }
  co_await WaitSeconds{lifeTime};

  StartCoroutine(CoinPayout::SoundBurst());
  // Fixed for the whole payout, so the running total has one target.
  const int total = reward;
  Handle<LevelCompletedUIView> self(this);
  // Shared by the tween's callbacks. The tween writes through a raw pointer to `counted`, and the
  // copies inside `pay` keep that float alive if the coroutine ends first.
  auto paid = std::make_shared<int>(0);
  auto counted = std::make_shared<float>(0.0f);
  auto pay = [paid, counted, total] {
    const int now = std::min(total, static_cast<int>(*counted));
    if (now <= *paid || !UserData::current) return;
    // Adds only the whole coins not yet paid: with 30 paid and the count at 45.7, 15 more go in.
    // With no record `paid` stays put, so a later call makes up the difference.
    UserData::current->AddMoney(now - *paid);
    *paid = now;
    if (CashInfoView* cash = CashInfoView::Current()) cash->UpdateCash();
  };
  Tween::To<float>(counted.get(), static_cast<float>(total), duration)
      .SetEase(Ease::Linear)
      .OnUpdate(pay)
      .OnComplete([self, pay, counted, total] {
        *counted = static_cast<float>(total);
        // Pays what remains after `counted` is set to the exact total, so rounding can't drop the
        // last coin.
        pay();
        if (self) self->OnCoinsLanded.Invoke();
        // The coins are in the record the moment they land, not at the next pause.
        UserData::Save();
      })
      .SetTarget(this);
  // The extra quarter second lets the tween finish, since Leave closes the screen and that kills
  // it.
  co_await WaitSeconds{duration + 0.25f};

  // Every fifth cleared level the chest opens over the screen, and its close moves on.
  const UserData* record = UserData::current.get();
  RewardChestPopup* chest = SharedPopupManager::Get<RewardChestPopup>();
  // passCount 5 and 10 open the chest; 0 is ruled out first because it also divides evenly. The
  // coroutine then ends, and the chest's close calls Leave.
  if (chest && record && record->passCount > 0 && record->passCount % kChestEvery == 0) {
    chest->OnClose = [self] {
      if (self) self->Leave();
    };
    chest->Show();
    co_return;
  }
  Leave();
}

void LevelCompletedUIView::Leave() {
  Close();
  Handle<LevelCompletedUIView> self(this);
  auto next = [self] {
    if (self) self->OnNext.Invoke();
  };
  // The mode forms the advert position, as in "woodturning_continue". The screen is already closed
  // by now, and OnNext is raised from the callback.
  AdsUtility::ShowInterstitialAds(mode + "_continue", next);
}

void LevelCompletedUIView::Dump(nlohmann::ordered_json& out) const {
  out = {{"accuracy", accuracy},   {"shownAccuracy", shownAccuracy_},
         {"reward", reward},       {"claimX3", claimX3},
         {"productKept", productKept}, {"starsLit", starsLit_},
         {"collecting", collecting_}};
}

}  // namespace ws
