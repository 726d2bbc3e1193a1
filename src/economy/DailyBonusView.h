#pragma once
// The daily bonus: the 25-day ladder with the days claimed, the day to claim
// and the days ahead. While a bonus is due it offers to claim it, or twice it
// for a rewarded advert; otherwise a countdown on real time to the next one,
// and an advert that makes it due at once.
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/PopupUI.h"
#include "engine/ui/Sprite.h"

namespace ws {

class Button;
class CanvasGroup;
class CashInfoView;
class CollectParticles;
class DailyBonusAnimation;
class DailyBonusElement;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;

class DailyBonusView : public PopupUI {
 public:
  struct Art {
    Sprite coin, advert, check, calendar;
  };
  // The screen in the game's look under `parent` (a canvas's safe area), hidden.
  static DailyBonusView& Build(Scene& scene, Transform& parent, const Art& art);

  // Set in the scene.
  Sprite receivedElementBgSprite, pendingElementBgSprite, currentElementBgSprite;
  Color normalBgColor{1, 1, 1, 1};
  // The tint of the day to claim (white: the current sprite as drawn).
  Color currentBgColor{1, 1, 1, 1};
  Handle<SceneObject> blocker;
  Handle<SceneObject> claimButton, claimX2Button, nextDayButton, nothanksButton;
  Handle<SceneObject> clockObject;
  Handle<Text> textTime;
  // Shown in the countdown's place while a bonus is due.
  Handle<SceneObject> textReady;
  Handle<CollectParticles> collectParticles;
  Handle<RectTransform> targetCoinTransform;
  // The counter the coins land on (the screen's own, over its backdrop).
  Handle<CashInfoView> cashInfoView;
  std::vector<Handle<DailyBonusElement>> elements;
  Handle<DailyBonusAnimation> animation;
  // For the show animation: the panel, its group and the dimmed backdrop.
  Handle<RectTransform> mainRectTransform;
  Handle<CanvasGroup> canvasGroup;
  Handle<Image> backgroundImage;

  // Not stored: an opening through Show asks for interstitials on claim and
  // close; the automatic opening at start-up clears it.
  bool showInterAds = false;
  float remainingTime = 0;
  float remainingTimeFromCountdown = 0;
  float timeFromCountdown = 0;
  int previousRemainingTimeInt = 0;

  // Opens with interstitials on, lays out the ladder and the countdown.
  void Show() override;
  // The no-thanks button: after an interstitial when showInterAds is set.
  void Close();
  // 1: the claim button; 2: the x2 button, which pays only once its rewarded
  // advert is watched (until then the bonus stays due and both buttons stay).
  void ClaimCurrentBonus(int multiplier);
  // The next-day button: a rewarded advert makes the bonus due at once.
  void ClaimNextDayBonus();

  void Update() override;
  void OnDisable() override;
  void Dump(nlohmann::ordered_json& out) const override;

  // The ladder's looks from the record.
  void LayoutLadder();
  // The claim buttons while due, else the countdown with the next-day offer.
  void LayoutCountdown();
  bool IsPaying() const { return paying_; }

 private:
  void SetState(DailyBonusElement& element, int state);
  void WriteTime();
  // The record's side at once, then the coins fly.
  void Pay(int multiplier);
  Routine Payout(int multiplier, int claimedIndex, int reward);

  bool paying_ = false;
  int landing_ = 0;
  std::string timeText_;
};

}  // namespace ws
