#pragma once
// The reward chest: a small coin game in a popup. Three keys open three
// chests; a rewarded advert gives three more, up to nine openings, and the
// popup closes by itself once the ninth chest has paid. The amounts are drawn
// fresh at every opening from three tiers, so later chests tend to pay more;
// the best prize is shown at the top and lies in openings 4 to 9.
#include <array>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/PopupUI.h"
#include "engine/ui/Sprite.h"

namespace ws {

class CanvasGroup;
class CashInfoView;
class ChestItem;
class CollectParticles;
class Image;
class OpenChestPopupAnimation;
class RectTransform;
class Scene;
class Text;
class Transform;

class RewardChestPopup : public PopupUI {
 public:
  static constexpr int kKeys = 3;
  static constexpr int kMaxOpenings = 9;

  struct Art {
    Sprite coin, advert, chestClosed, chestOpen, key;
  };
  // The popup in the game's look under `parent` (a canvas's safe area), hidden.
  static RewardChestPopup& Build(Scene& scene, Transform& parent, const Art& art);

  // Set in the scene.
  Handle<OpenChestPopupAnimation> animation;
  Handle<Text> bestPrizeText;
  Handle<RectTransform> targetCoinTransform;
  std::array<Handle<CollectParticles>, 3> collectParticlesPool;
  std::vector<Handle<ChestItem>> chests;
  Handle<RectTransform> rewardButtonRectTransform;
  Handle<CanvasGroup> closeButtonCanvasGroup;
  // The counter the coins land on (the popup's own, over its backdrop).
  Handle<CashInfoView> cashInfoView;
  // The keys left, dimmed as they are used.
  std::vector<Handle<Image>> keyImages;
  Handle<SceneObject> blocker;
  Handle<RectTransform> mainRectTransform;
  Handle<CanvasGroup> canvasGroup;
  Handle<Image> backgroundImage;
  float rewardButtonScaleTarget = 1.25f;
  float rewardButtonScaleDuration = 1;
  // Run when the popup closes.
  Callback<> OnClose;

  // One game's state.
  int bestPrize = 0;
  int chestIndex = 0;
  int remainingTime = kKeys;
  std::array<int, 3> rewardPools_1{}, rewardPools_2{}, rewardPools_3{};

  // A new game: three keys, fresh amounts, every chest closed.
  void Show() override;
  // Opens chest `index`: a key's worth of coins, saved at once.
  void OnChestClick(int index);
  // Three more keys after a rewarded advert.
  void ButtonOpen3More_Clicked();
  // Deactivates the popup, then runs OnClose.
  void Close();
  // The back key closes it as the close button does.
  void Hide() override { Close(); }

  // The amounts of one game, drawn from the random source.
  void DrawAmounts();
  // The coins of opening `n` (1..9).
  int AmountOf(int n) const;

  void OnDisable() override;
  void Dump(nlohmann::ordered_json& out) const override;

 private:
  Routine Payout(int n, int chest, int amount);
  void ShowKeys();
  void ShowMoreButtons(bool shown);

  std::vector<bool> opened_;
  int landing_ = 0;
  int paid_ = 0;
};

}  // namespace ws
