#pragma once
// The level-complete screen: counts the accuracy up, lights one to three
// stars, shows the coins the level pays, offers to triple them for a rewarded
// advert and (on the lathe) to keep the piece for 100 coins, then flies the
// coins into the coin counter and moves on after an interstitial.
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/PopupUI.h"

namespace ws {

class Button;
class Camera;
class CollectParticles;
class GlowStar;
class Image;
class RectTransform;
class Text;

class LevelCompletedUIView : public PopupUI {
 public:
  // What keeping a piece costs.
  static constexpr int kKeepPrice = 100;
  // The reward chest opens once the coins of every this many cleared levels have landed.
  static constexpr int kChestEvery = 5;
  // The notice of a keep that failed (the picture could not be written).
  static constexpr const char* kKeepFailedNotice = "THE PIECE COULD NOT BE KEPT";

  // Set in the scene.
  Handle<SceneObject> blocker;  // swallows input while shown
  Handle<Camera> camera;        // the game camera, for the stars' place
  std::vector<Handle<GlowStar>> glowStars;  // in lighting order; the first one's parent is their group,
                                            // kept inside its parent's rectangle
  Handle<Text> textAccuracy;
  Handle<Image> imageProgress;
  Handle<Text> textReward;
  Handle<Text> textRewardClaimed;  // the tripled amount written on the x3 button
  Handle<Button> buttonClaimX3;
  Handle<Button> buttonRetry;
  Handle<Button> buttonKeep;
  Handle<Text> textGoNext;
  Handle<RectTransform> sourceCoinTransform;
  Handle<CollectParticles> collectParticleCoin;

  // Set by the evaluation step before Open.
  std::string mode = "woodturning";  // prefixes the advert position on leaving
  float accuracy = 0;                 // percent, 0..100
  float rewardMultiplier = 3;         // coins per accuracy percent
  float accuracyThresholds_1 = 20, accuracyThresholds_2 = 40, accuracyThresholds_3 = 60;
  Vector3 glowStarWorldPosition{0};
  // Keeps the piece in the record (picture first); false (nothing kept, the record as it
  // was) leaves the coins untouched and shows kKeepFailedNotice.
  std::function<bool()> KeepProduct;
  Callback<> OnRetry;
  Callback<> OnNext;
  // Raised as the level's coins land, just before they are saved: what else the level's
  // end changes in the record, changed here, is saved in the same transaction.
  Callback<> OnCoinsLanded;
  // The level's answers to the screen: its retry, its next, and its coins landing.
  void SetActions(std::function<void()> onRetry, std::function<void()> onNext, std::function<void()> onCoinsLanded) {
    OnRetry = std::move(onRetry);
    OnNext = std::move(onNext);
    OnCoinsLanded = std::move(onCoinsLanded);
  }

  bool productKept = false;
  bool claimX3 = false;
  // The coins to be paid.
  int reward = 0;

  // Opens the screen; the lathe opens with (false, false), the board modes with (true, false).
  void Open(bool productKept, bool claimX3);
  // Deactivates the screen.
  void Close();
  // The x3 button: a rewarded advert triples the reward.
  void ClaimX3();
  // The keep button: 100 coins keep the piece; the piece and the coins are saved at once.
  void KeepIt();
  // The tap under the continue hint: collect the coins and leave.
  void GoNext();
  // The retry button: a rewarded advert, then OnRetry.
  void Retry();

  // trunc(accuracy x multiplier): the truncation comes before any tripling.
  static int RewardFor(float accuracy, float multiplier);
  // Seconds the accuracy counts up: accuracy x 0.03, within [1, 2.5].
  static float CountDuration(float accuracy);
  // "12%" for 12.5, "14%" for 13.5: halves go to the even neighbour.
  static std::string PercentText(float percent);

  void Dump(nlohmann::ordered_json& out) const override;

 private:
  Routine OpeningSequence();
  Routine Collection();
  void PlaceStars();
  void ShowCount(float shown);
  void Finish();
  void LayoutButtons();
  void StartCollection();
  // Closes the screen and moves on after an interstitial.
  void Leave();
  void TakeStartPositions();

  float shownAccuracy_ = 0;
  int starsLit_ = 0;
  bool starsMayBegin_ = false;
  bool countDone_ = false;
  bool collecting_ = false;
  bool startPositionsTaken_ = false;
  Vector2 keepStart_{0};
  Vector2 claimStart_{0};
};

}  // namespace ws
