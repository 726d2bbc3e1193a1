/*
 * Runs one round of the chest game and builds its layout. Show resets the round and draws the
 * amounts; a paying tap then spends a key, credits and saves the money, and starts a Payout
 * coroutine that plays the coins and settles the counter. What a chest pays depends on how many
 * were opened before it, not on which one is tapped. landing_ holds the coins credited but not yet
 * landed, so OnDisable can put the counter right when the popup closes early. Build wires the
 * chests, counter, particles and blocker these steps share.
 */
#include "economy/RewardChestPopup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "economy/CashInfoView.h"
#include "economy/ChestItem.h"
#include "economy/CoinPayout.h"
#include "economy/CollectParticles.h"
#include "economy/OpenChestPopupAnimation.h"
#include "economy/PopupKit.h"
#include "engine/ui/AspectLayout.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"
#include "services/AnalyticsController.h"
#include "services/AudioUtils.h"
#include "util/CollectionUtility.h"

namespace ws {
namespace {

using PopupKit::Label;
using PopupKit::Picture;

constexpr std::string_view kSfxChestOpen = "sfx_chest_open";
constexpr std::string_view kSfxTapLock = "sfx_tap_lock";
constexpr std::string_view kSfxReward = "sfx_reward";

}  // namespace

void RewardChestPopup::Show() {
  chestIndex = 0;
  remainingTime = kKeys;
  paid_ = 0;
  ShowMoreButtons(false);
  // OnChestClick indexes opened_ after checking against chests.size() alone, so the two must have
  // the same length before the first tap.
  opened_.assign(chests.size(), false);
  for (const auto& chest : chests)
    if (chest) chest->ResetState();
  DrawAmounts();
  ShowKeys();
  PopupUI::Show();
  PlayShowAnimation(mainRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get(), 0.85f);
  if (cashInfoView) cashInfoView->UpdateCash();
  if (animation) animation->Animate();
  Tween::DelayedCall(0.4f, [] { AudioUtils::PlayPopupOpen(); }).SetTarget(this);
}

// Fills three pools of three amounts, one pool for each run of three openings. Low amounts come
// from 50 to 150, middle ones from 150 to 300, and the top pool holds two from 300 to 500 plus the
// best prize. Two chance swaps then mix neighbouring pools, so a later opening does not always pay
// more than an earlier one.
void RewardChestPopup::DrawAmounts() {
  bestPrize = Random::Range(500, 1000);
  if (bestPrizeText) bestPrizeText->text = std::to_string(bestPrize);
  for (int& a : rewardPools_1) a = Random::Range(50, 150);
  for (int& a : rewardPools_2) a = Random::Range(150, 300);
  rewardPools_3[0] = Random::Range(300, 500);
  rewardPools_3[1] = Random::Range(300, 500);
  rewardPools_3[2] = bestPrize;
  // In roughly 30 of 100 rounds a middle amount trades places with a low one. The low pool needs a
  // shuffle just in this case: its own draws share one range, but the swapped amount would
  // otherwise always fall to the first opening.
  if (Random::Range(0, 100) < 30) {
    std::swap(rewardPools_1[0], rewardPools_2[0]);
    CollectionUtility::Shuffle(std::span<int>(rewardPools_1));
  }
  // The best prize moves into the middle tier.
  if (Random::Range(0, 100) < 20) std::swap(rewardPools_2[2], rewardPools_3[2]);
  // Shuffling has to follow the swaps. Without it the best prize, at index 2 of its pool, would
  // always be opening 9, or opening 6 after the swap into the middle pool.
  CollectionUtility::Shuffle(std::span<int>(rewardPools_2));
  CollectionUtility::Shuffle(std::span<int>(rewardPools_3));
}

// Maps a 1-based opening to its pool and slot: opening 5 reads the middle pool at (5 - 1) % 3 = 1,
// its second amount. Anything outside 1 to 9 pays 0.
int RewardChestPopup::AmountOf(int n) const {
  if (n < 1 || n > kMaxOpenings) return 0;
  const auto& pool = n <= 3 ? rewardPools_1 : n <= 6 ? rewardPools_2 : rewardPools_3;
  return pool[static_cast<size_t>((n - 1) % 3)];
}

void RewardChestPopup::OnChestClick(int index) {
  // A chest already open pays once: a tap on it again takes no key.
  if (index < 0 || index >= static_cast<int>(chests.size()) || opened_[static_cast<size_t>(index)]) return;
  // Without a key the chest stays closed and unmarked, so it can still be opened once an advert
  // has brought more keys.
  if (remainingTime <= 0) {
    AudioUtils::Play(kSfxTapLock);
    return;
  }
  // Counted up before AmountOf is asked, because openings are numbered from 1.
  ++chestIndex;
  --remainingTime;
  opened_[static_cast<size_t>(index)] = true;
  if (chests[static_cast<size_t>(index)]) chests[static_cast<size_t>(index)]->PlayAnimation(ChestItem::kOpen);
  // The coins are the player's from the tap on: saved at once, then shown landing.
  const int amount = AmountOf(chestIndex);
  if (UserData::current) {
    UserData::current->AddMoney(amount);
    UserData::Save();
  }
  paid_ += amount;
  landing_ += amount;
  // The record already includes the amount, so the counter has to keep it back until Payout lands
  // it; otherwise the total would jump before the coins arrive.
  CoinPayout::HoldBack(cashInfoView.Get(), amount);
  // The opening number goes in by value: another tap can raise chestIndex while this payout is
  // still waiting.
  StartCoroutine(Payout(chestIndex, index, amount));
  ShowKeys();
  // The offer comes after openings 3 and 6. After the ninth there is nothing left to open, and
  // Payout closes the popup itself.
  if (remainingTime == 0 && chestIndex != kMaxOpenings) ShowMoreButtons(true);
  AudioUtils::Play(kSfxChestOpen);
}

// Shows a payment that is already saved, so stopping halfway costs the player nothing. Its waits
// add up to 0.6 + 1 + 0.75 = 2.35 seconds, after which the ninth opening closes the popup.
Routine RewardChestPopup::Payout(int n, int chest, int amount) {
  // For the last opening the blocker stays up until the popup closes, covering the buttons and
  // chests while the final coins land.
  if (n == kMaxOpenings && blocker) blocker->SetActive(true);
  co_await WaitSeconds{0.6f};
  ChestItem* item = chests[static_cast<size_t>(chest)].Get();
  if (item) item->ShowCoinReward(amount, true);
  // Openings 1, 4 and 7 share the first particle system, 2, 5 and 8 the second, and so on. Three
  // quick taps on one set of keys therefore get a system each and do not restart one another's
  // coins.
  CollectParticles* coins = collectParticlesPool[static_cast<size_t>((n - 1) % 3)].Get();
  const float lifeTime = 1, duration = 0.5f;
  if (coins) {
    coins->lifeTime = lifeTime;
    coins->emissionRate = 20;
    coins->duration = duration;
    coins->disappearThreshold = 0.05f;
    coins->UpdateProperties();
    if (item) {
      // Child 1 is the coinSource that Chest creates; a chest with fewer children sends the coins
      // from its own middle.
      Transform& t = item->transform();
      coins->PlaceAt(RectTransform::Of((t.childCount() > 1 ? t.GetChild(1) : &t)->sceneObject()));
    }
    coins->targetTransform = targetCoinTransform;
    coins->Play();
  }
  // Waits for the flight time given to the particles, so the sound and the counter start as the
  // first coins arrive.
  co_await WaitSeconds{lifeTime};
  StartCoroutine(CoinPayout::SoundBurst());
  CoinPayout::Land(cashInfoView, amount, duration);
  // The floor at zero keeps the sum from going negative if OnDisable has cleared it during the
  // waits.
  landing_ = std::max(0, landing_ - amount);
  co_await WaitSeconds{duration + 0.25f};
  if (n == kMaxOpenings) {
    if (blocker) blocker->SetActive(false);
    Close();
  }
}

void RewardChestPopup::ButtonOpen3More_Clicked() {
  Handle<RewardChestPopup> self(this);
  // The reward arrives later, when the round may have changed, so the state is tested again inside
  // the callback. Keys still in hand, as after a fresh Show, or nine openings done mean nothing is
  // granted. The count is set to three, not added to, so keys cannot pile up beyond the three
  // pictures.
  AdsUtility::ShowRewardedAds("3more_chest", [self] {
    if (!self || self->remainingTime > 0 || self->chestIndex >= kMaxOpenings) return;
    AudioUtils::Play(kSfxReward);
    self->remainingTime = kKeys;
    self->ShowMoreButtons(false);
    self->ShowKeys();
    if (AnalyticsController* analytics = AnalyticsController::Existing()) analytics->LogEvent("open_3more_chests");
  });
}

void RewardChestPopup::Close() {
  // The close button, the back key and the end of the ninth payout can all arrive here; the test
  // keeps OnClose from running again for a popup that is already closed.
  if (!sceneObject().activeSelf()) return;
  // The base class must be named: this class's own Hide calls Close, so a plain Hide() would call
  // back and forth without end.
  PopupUI::Hide();
  OnClose.Invoke();
}

void RewardChestPopup::ShowKeys() {
  // Keys dim from the right: with one left, the first stays bright and the other two drop to a
  // quarter opacity.
  for (size_t i = 0; i < keyImages.size(); ++i)
    if (keyImages[i]) keyImages[i]->color = static_cast<int>(i) < remainingTime ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0.25f);
}

void RewardChestPopup::ShowMoreButtons(bool shown) {
  if (rewardButtonRectTransform) {
    RectTransform& button = *rewardButtonRectTransform;
    Transform* t = &button.transform();
    // The pulse loops forever, so it has to be killed before a new one starts or the two would
    // fight over the scale. A kill can stop it in mid-swing, hence the reset to 1 right after.
    TweenManager::Instance().KillTarget(t);
    t->localScale = Vector3(1);
    button.sceneObject().SetActive(shown);
    if (shown) {
      Handle<RectTransform> h(&button);
      // With the values Build sets, the button grows to 1.08 in 0.6 seconds and shrinks back in
      // another 0.6. The getter and setter go through a Handle because the loop has no end of its
      // own.
      Tween::To<Vector3>([h] { return h ? h->transform().localScale : Vector3(1); },
                         [h](Vector3 s) {
                           if (h) h->transform().localScale = s;
                         },
                         Vector3(rewardButtonScaleTarget, rewardButtonScaleTarget, 1), rewardButtonScaleDuration)
          .SetEase(Ease::InOutSine)
          .SetLoops(-1, LoopType::Yoyo)
          .SetTarget(t);
    }
  }
  if (closeButtonCanvasGroup) {
    CanvasGroup& group = *closeButtonCanvasGroup;
    // An unfinished fade from an earlier call would go on changing alpha, so it is dropped before
    // alpha returns to 0.
    TweenManager::Instance().KillTarget(&group);
    group.sceneObject().SetActive(shown);
    if (shown) {
      group.alpha = 0;
      StagedEntrance::FadeIn(group, 0.4f, 1.75f);
    }
  }
}

void RewardChestPopup::OnDisable() {
  // Closed while coins were still to fly: they are in the record already.
  if (cashInfoView && landing_ > 0) {
    // Cleared before the update, so the counter redraws with nothing held back.
    cashInfoView->landingCoins = 0;
    cashInfoView->UpdateCash();
  }
  landing_ = 0;
  // Closing during the ninth payout can leave the blocker up, and the next round would then take
  // no taps.
  if (blocker) blocker->SetActive(false);
}

void RewardChestPopup::Dump(nlohmann::ordered_json& out) const {
  out = {{"bestPrize", bestPrize},
         {"chestIndex", chestIndex},
         {"remainingTime", remainingTime},
         {"paid", paid_},
         {"rewardPools", {rewardPools_1, rewardPools_2, rewardPools_3}}};
}

// ------------------------------------------------------------ the popup's look

namespace {

constexpr Vector2 kPanel{960, 1760};
// In a window wider than tall the chests stand beside the rest, so the
// panel fits the short height at full size; the coin counter stands in the
// top right corner, clear of it.
constexpr Vector2 kWidePanel{1900, 1180};
constexpr Vector2 kWideSide{960, 1040};
// Around the wide panel's middle the side column spans x from -950 to 10 and the chests from 5 to
// 875, so the two halves meet near the centre and stay inside the panel's 1900.
constexpr float kWideSideX = -470, kWideChestsX = 440, kWideChestsTop = -215;
// The counter's middle from the window's right edge in a wide window.
constexpr float kCounterFromRight = -260;
constexpr Vector2 kCell{290, 250};

// One chest: [0] its picture, [1] where its coins burst from, [2] the amount it paid.
ChestItem& Chest(Scene& scene, Transform& grid, int i, Vector2 at, const RewardChestPopup::Art& art,
                 Handle<RewardChestPopup> popup) {
  SceneObject& cell = UiKit::MakeRect(scene, grid, "chest" + std::to_string(i + 1), {0.5f, 0.5f}, at, kCell);
  cell.AddComponent<Image>().color = {1, 1, 1, 0};  // the tap area
  cell.AddComponent<Button>().onClick.Add([popup, i] {
    if (popup) popup->OnChestClick(i);
  });
  auto& chest = cell.AddComponent<ChestItem>();
  chest.animation = &Picture(scene, cell.transform(), "picture", art.chestClosed, {0.5f, 0.5f}, {0, 0}, {240, 240});
  chest.closedSprite = art.chestClosed;
  chest.openSprite = art.chestOpen;
  // Has to remain the second child, since Payout finds the burst point by GetChild(1).
  UiKit::MakeRect(scene, cell.transform(), "coinSource", {0.5f, 0.5f}, {0, 10}, {0, 0});
  SceneObject& reward = UiKit::MakeRect(scene, cell.transform(), "reward", {0.5f, 0}, {0, 0}, {230, 84});
  UiKit::MakeRoundedImage(reward, {1, 1, 1, 0.96f}, 42).raycastTarget = false;
  chest.rewardCanvasGroup = &reward.AddComponent<CanvasGroup>();
  chest.coinBigIcon = &Picture(scene, reward.transform(), "coinBig", art.coin, {0, 0.5f}, {8, 0}, {72, 72});
  chest.coinNormalIcon = &Picture(scene, reward.transform(), "coinNormal", art.coin, {0, 0.5f}, {16, 0}, {56, 56});
  chest.textCoin = &Label(scene, reward.transform(), "textCoin", "", 54, Palette::kInk, {1, 0.5f}, {-16, 0},
                          {140, 72});
  chest.textCoin->alignment = TextAnchor::MiddleRight;
  reward.SetActive(false);
  return chest;
}

}  // namespace

RewardChestPopup& RewardChestPopup::Build(Scene& scene, Transform& parent, const Art& art) {
  PopupKit::Frame f = PopupKit::MakeFrame(scene, parent, "RewardChestPopup", kPanel, nullptr, "");
  f.title->sceneObject().transform().parent()->sceneObject().SetActive(false);  // the ribbon carries the title
  auto& view = PopupKit::Attach(f, &RewardChestPopup::mainRectTransform);
  Transform& panel = f.panel->transform();
  // The title, the prize, the keys and the buttons: the whole panel upright, the left column wide.
  SceneObject& sideObject = UiKit::MakeRect(scene, panel, "side", {0.5f, 0.5f}, {0, 0}, kPanel);
  Transform& side = sideObject.transform();
  Handle<RewardChestPopup> h(&view);
  auto& animation = f.root->AddComponent<OpenChestPopupAnimation>();
  view.animation = &animation;

  SceneObject& ribbon = UiKit::MakeRect(scene, side, "ribbon", {0.5f, 1}, {0, -10}, {820, 160});
  UiKit::MakeRoundedImage(ribbon, Palette::kTomato, 40).shadowColor = {0.23f, 0.18f, 0.16f, 0.25f};
  Text& title = UiKit::MakeLabel(scene, ribbon.transform(), "textTitle", "REWARD CHEST", 80, Palette::kWhite);
  PopupKit::Localize(title, "title_reward_chest");
  animation.ribbonCanvasGroup = &ribbon.AddComponent<CanvasGroup>();

  // The best prize, then the keys left.
  SceneObject& best = UiKit::MakeRect(scene, side, "bestPrize", {0.5f, 1}, {0, -185}, {700, 190});
  animation.bestPrizeCanvasGroup = &best.AddComponent<CanvasGroup>();
  Text& bestLabel = Label(scene, best.transform(), "textBestPrizeLabel", "BEST PRIZE", 44, PopupKit::kMuted,
                          {0.5f, 1}, {0, 0}, {600, 60});
  PopupKit::Localize(bestLabel, "chest_best_prize");
  Picture(scene, best.transform(), "coin", art.coin, {0.5f, 0}, {-130, 10}, {104, 104});
  view.bestPrizeText = &Label(scene, best.transform(), "bestPrizeText", "", 100, Palette::kInk, {0.5f, 0}, {60, 10},
                              {300, 110});
  SceneObject& keys = UiKit::MakeRect(scene, side, "keys", {0.5f, 1}, {0, -390}, {360, 100});
  // The pictures stand at -120, 0 and 120, added from left to right; ShowKeys relies on that order
  // when it dims them.
  for (int i = 0; i < kKeys; ++i)
    view.keyImages.push_back(
        &Picture(scene, keys.transform(), "key" + std::to_string(i + 1), art.key, {0.5f, 0.5f}, {(i - 1) * 120.0f, 0},
                 {100, 100}));

  // Nine chests, three rows of three, rising one after another.
  SceneObject& grid = UiKit::MakeRect(scene, panel, "chests", {0.5f, 1}, {0, -500}, {3 * kCell.x, 3 * kCell.y});
  animation.chestGroupCanvasGroup = &grid.AddComponent<CanvasGroup>();
  std::vector<StagedEntrance::Row> rows;
  for (int i = 0; i < kMaxOpenings; ++i) {
    // Chest 0 lands at (-290, 250), chest 4 at (0, 0) and chest 8 at (290, -250). The minus sign
    // on y makes the rows run downwards.
    const Vector2 at{(i % 3 - 1) * kCell.x, -(i / 3 - 1) * kCell.y};
    ChestItem& chest = Chest(scene, grid.transform(), i, at, art, h);
    // The position in this list is the index the chest's click handler passes to OnChestClick, so
    // both must follow the same loop order.
    view.chests.push_back(&chest);
    rows.push_back({&RectTransform::Of(chest.sceneObject()), {}});
  }
  animation.chestRectTransforms.SetRows(std::move(rows));

  // Three more keys for an advert, and the way out.
  Button& more = PopupKit::LabelButton(scene, side, "buttonOpen3More", "button_open_3_more", "+3 KEYS",
                                       Palette::kTeal, {0.5f, 0}, {0, 170}, {560, 160});
  Picture(scene, more.transform(), "advert", art.advert, {1, 1}, {-6, 34}, {84, 84});
  more.onClick.Add([h] { if (h) h->ButtonOpen3More_Clicked(); });
  view.rewardButtonRectTransform = &RectTransform::Of(more.sceneObject());
  SceneObject& close = UiKit::MakeRect(scene, side, "buttonClose", {0.5f, 0}, {0, 30}, {520, 110});
  // A see-through image gives this text-only button a tap area of the full 520 by 110.
  close.AddComponent<Image>().color = {1, 1, 1, 0};
  close.AddComponent<Button>().onClick.Add([h] { if (h) h->Close(); });
  Text& closeText = UiKit::MakeLabel(scene, close.transform(), "Label", "NO THANKS", 46, PopupKit::kMuted);
  PopupKit::Localize(closeText, "button_no_thanks");
  view.closeButtonCanvasGroup = &close.AddComponent<CanvasGroup>();

  // Its own coin counter, over the backdrop, where the coins land: over the
  // menu's in an upright window, beside the panel in a wide one.
  view.cashInfoView = &UiKit::MakeCoinCounter(scene, f.root->transform(), art.coin, {0.5f, 1},
                                              {0, -UiKit::kCoinCounterInset});
  // Entries pair the upright place with the wide one, followed where needed by sizes and anchors.
  // The counter also changes its anchor from top middle to top right, because its wide offset is
  // measured from the right edge. The grid gives no sizes, as its cells measure the same in both
  // shapes.
  f.root->AddComponent<AspectLayout>().places = {
      {&RectTransform::Of(view.cashInfoView->sceneObject()), {0, -UiKit::kCoinCounterInset},
       {kCounterFromRight, -UiKit::kCoinCounterInset}, std::nullopt, std::nullopt,
       AspectLayout::Place::Anchors{{0.5f, 1}, {0.5f, 1}}, AspectLayout::Place::Anchors{{1, 1}, {1, 1}}},
      {&RectTransform::Of(*f.panel), {0, 0}, {0, 0}, kPanel, kWidePanel},
      {&RectTransform::Of(sideObject), {0, 0}, {kWideSideX, 0}, kPanel, kWideSide},
      {&RectTransform::Of(grid), {0, -500}, {kWideChestsX, kWideChestsTop}}};
  // Payout hands this target to a particle system at each play, so it has to come from the popup's
  // own counter, built just above.
  view.targetCoinTransform = view.cashInfoView->rectTransformCoin;
  for (size_t i = 0; i < view.collectParticlesPool.size(); ++i) {
    SceneObject& fly = UiKit::MakeRect(scene, f.root->transform(), "collectParticles" + std::to_string(i + 1),
                                       {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& coins = fly.AddComponent<CollectParticles>();
    coins.sprite = art.coin;
    coins.size = 80;
    view.collectParticlesPool[i] = &coins;
  }

  SceneObject& blocker = PopupKit::Stretched(scene, f.root->transform(), "blocker");
  blocker.AddComponent<Image>().color = {0, 0, 0, 0};
  blocker.SetActive(false);
  // The view and the entrance animation share this one object, and OnDisable switches it off
  // whichever of them raised it.
  view.blocker = &blocker;
  animation.blocker = &blocker;

  // Quick, as the art asks: the chests are in place within about 0.9 s.
  view.rewardButtonScaleTarget = 1.08f;
  view.rewardButtonScaleDuration = 0.6f;
  animation.ribbonLiftDistance = 40;
  animation.ribbonLiftDuration = animation.ribbonFadeDuration = 0.3f;
  animation.bestPrizeFadeDuration = 0.3f;
  animation.bestPrizeFadeDelay = 0.15f;
  animation.chestFadeDuration = 0.3f;
  animation.chestFadeDelay = 0.2f;
  animation.chestRectTransforms.liftDistance = 60;
  animation.chestRectTransforms.liftDuration = 0.3f;
  animation.chestRectTransforms.liftDelay = 0.2f;
  // Chests start 0.05 seconds apart: the ninth sets off at 0.2 + 8 * 0.05 = 0.6 and, with a 0.3
  // second lift, is in place at 0.9.
  animation.chestRectTransforms.liftDelayInterval = 0.05f;
  animation.TakePlaces();
  return view;
}

}  // namespace ws
