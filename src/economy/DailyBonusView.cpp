/*
 * Runs the daily bonus popup and builds the objects it is made of. Show lays the ladder and the
 * countdown out from the player record and the scene clock; Update then counts down between
 * layouts and asks for a new one when the time runs out. A claim passes through ClaimCurrentBonus
 * to Pay, which changes the record at once, and then the Payout coroutine shows it. While paying_
 * is set no second claim starts, and landing_ holds the reward until the counter is told to land
 * it; OnDisable clears both. Advert callbacks capture a Handle and test it, because the view may
 * be gone when they run.
 */
#include "economy/DailyBonusView.h"

#include "economy/CashInfoView.h"
#include "economy/CoinPayout.h"
#include "economy/CollectParticles.h"
#include "economy/DailyBonusAnimation.h"
#include "economy/DailyBonusElement.h"
#include "economy/DailyBonusUtility.h"
#include "economy/PopupKit.h"
#include "engine/ui/AspectLayout.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"
#include "services/AudioUtils.h"

namespace ws {
namespace {

using PopupKit::Label;
using PopupKit::Picture;

// An unset handle is skipped, so a view without some of its optional objects still lays out.
void SetShown(const Handle<SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

// Turns interstitials on at each opening, so a flag cleared for an earlier one does not carry
// over. The ladder and countdown are laid out before the entrance starts, so it animates the
// current state.
void DailyBonusView::Show() {
  showInterAds = true;
  PopupUI::Show();
  PlayShowAnimation(mainRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get(), 0.85f);
  LayoutLadder();
  LayoutCountdown();
  if (cashInfoView) cashInfoView->UpdateCash();
  if (animation) animation->Animate();
  AudioUtils::PlayPopupOpen();
}

void DailyBonusView::Close() {
  if (!showInterAds) {
    Hide();
    return;
  }
  // The advert may end after the view is destroyed, so the callback holds a Handle rather than the
  // raw pointer.
  Handle<DailyBonusView> self(this);
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval("close_dailybonus", [self] {
    if (self) self->Hide();
  });
}

void DailyBonusView::ClaimCurrentBonus(int multiplier) {
  // Tested before the advert is requested, so nobody watches one for a bonus that is not due. Pay
  // tests again, since the state can change while the advert runs.
  if (paying_ || !DailyBonusUtility::IsDue(scene().clock())) return;
  if (multiplier == 2) {
    // Nothing moves until the advert's reward: an advert not watched (no
    // network, failed, closed early) leaves the bonus due and both buttons.
    Handle<DailyBonusView> self(this);
    AdsUtility::ShowRewardedAds("x2_dailybonus", [self] {
      if (self) self->Pay(2);
    });
    return;
  }
  // Any multiplier other than 2 is paid as a single claim.
  Pay(1);
}

void DailyBonusView::Pay(int multiplier) {
  UserData* record = UserData::current.get();
  // A late reward after another claim has paid the day finds nothing due.
  if (paying_ || !record || !DailyBonusUtility::IsDue(scene().clock())) return;
  // Set before the record changes and cleared at the end of Payout or in OnDisable; until then
  // further claims return at once.
  paying_ = true;
  // Read before Claim is given the record to change, so the coins burst from the day being paid
  // and not from the one after it.
  const int claimed = DailyBonusUtility::CurrentIndex(*record);
  const int reward = DailyBonusUtility::Claim(*record, scene().clock().Now(), multiplier);
  landing_ = reward;
  // The counter is told of the reward before the coins fly; landing_ keeps the amount so that
  // OnDisable can settle the counter if the popup closes first.
  CoinPayout::HoldBack(cashInfoView.Get(), reward);
  // Only the buttons and the countdown are refreshed now. The ladder waits for Payout, so the
  // day's mark changes after any interstitial, when the player can see it.
  LayoutCountdown();
  StartCoroutine(Payout(multiplier, claimed, reward));
}

// Shows a payment that the record already contains: an optional interstitial, the flight of the
// coins, then the landing on the counter. Stopping it early loses no coins, only the animation.
Routine DailyBonusView::Payout(int multiplier, int claimedIndex, int reward) {
  if (showInterAds && multiplier == 1) {
    // Shared with the callback, so the flag stays valid even if the advert ends after this
    // coroutine is gone. The wait below ends only when the callback sets it, with paying_ still
    // true.
    auto ended = std::make_shared<bool>(false);
    AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval("close_dailybonus",
                                                                         [ended] { *ended = true; });
    co_await WaitUntil{[&ended] { return *ended; }};
  }
  SetShown(blocker, true);
  LayoutLadder();
  CollectParticles* coins = collectParticles.Get();
  float lifeTime = 1, duration = 0.5f;
  if (coins) {
    coins->lifeTime = lifeTime;
    coins->emissionRate = 20;
    coins->duration = duration;
    coins->disappearThreshold = 0.05f;
    coins->UpdateProperties();
    // An index beyond the cells, or an empty handle, leaves the emitter where it was instead of
    // reading outside the vector.
    if (claimedIndex < static_cast<int>(elements.size()) && elements[static_cast<size_t>(claimedIndex)]) {
      Transform& element = elements[static_cast<size_t>(claimedIndex)]->transform();
      // Child 1 is the coin picture in the cells made by Day; a cell with fewer children uses its
      // own rectangle.
      Transform* source = element.childCount() > 1 ? element.GetChild(1) : &element;
      coins->PlaceAt(RectTransform::Of(source->sceneObject()));
    }
    coins->targetTransform = targetCoinTransform;
    coins->Play();
  }
  // The landing starts one lifeTime after the burst, here 1 s.
  co_await WaitSeconds{lifeTime};
  StartCoroutine(CoinPayout::SoundBurst());
  CoinPayout::Land(cashInfoView, reward, duration);
  // From here the counter has the reward, so a close during the landing no longer makes OnDisable
  // settle it.
  landing_ = 0;
  // The blocker stays for the 0.5 s landing and a 0.25 s margin, so it is up for 1 + 0.75 = 1.75 s
  // in all.
  co_await WaitSeconds{duration + 0.25f};
  SetShown(blocker, false);
  paying_ = false;
}

void DailyBonusView::ClaimNextDayBonus() {
  Handle<DailyBonusView> self(this);
  AdsUtility::ShowRewardedAds("next_day", [self] {
    // The record is looked up when the reward arrives, not when the button is pressed. During a
    // payout nothing is made due, so the day being paid is left alone.
    if (!self || !UserData::current || self->paying_) return;
    DailyBonusUtility::MakeDue(*UserData::current, self->scene().clock().Now());
    self->LayoutCountdown();
  });
}

// Matches elements[i] with bonus[i] and stops at the shorter of the two. With index 3, cells 0 to
// 2 are received, cell 3 is current and the rest are pending; without a record the first day is
// current.
void DailyBonusView::LayoutLadder() {
  const UserData* record = UserData::current.get();
  const int index = record ? DailyBonusUtility::CurrentIndex(*record) : 0;
  for (size_t i = 0; i < elements.size() && i < DailyBonusUtility::bonus.size(); ++i) {
    DailyBonusElement* element = elements[i].Get();
    if (!element) continue;
    if (element->text) element->text->text = std::to_string(DailyBonusUtility::bonus[i]);
    const int at = static_cast<int>(i);
    SetState(*element, at < index    ? DailyBonusElement::kReceived
                       : at == index ? DailyBonusElement::kCurrent
                                     : DailyBonusElement::kPending);
  }
}

void DailyBonusView::SetState(DailyBonusElement& element, int state) {
  // The looks are applied only when the state changes, so new sprites or colours assigned to the
  // view do not reach a cell that stays in its state.
  if (element.state == state) return;
  element.state = state;
  if (element.mask) {
    element.mask->sceneObject().SetActive(state == DailyBonusElement::kReceived);
    element.mask->color = {1, 1, 1, 1};
  }
  if (!element.background) return;
  Image& back = *element.background;
  switch (state) {
    case DailyBonusElement::kReceived:
      back.sprite = receivedElementBgSprite;
      back.color = normalBgColor;
      break;
    case DailyBonusElement::kCurrent:
      back.sprite = currentElementBgSprite;
      back.color = currentBgColor;
      break;
    default:
      back.sprite = pendingElementBgSprite;
      back.color = normalBgColor;
      break;
  }
}

// Reads the remaining time from the clock again and swaps the two sets of controls, so it must
// follow every change to when the bonus is due.
void DailyBonusView::LayoutCountdown() {
  const float remaining = DailyBonusUtility::GetRemainingTime(scene().clock());
  // Both fields start equal: Update recomputes the first from the second, which stays fixed as the
  // base until the next layout.
  remainingTime = remainingTimeFromCountdown = remaining;
  const bool due = remaining <= 0;
  SetShown(claimButton, due);
  SetShown(claimX2Button, due);
  SetShown(nextDayButton, !due);
  SetShown(nothanksButton, !due);
  SetShown(clockObject, !due);
  SetShown(textReady, due);
  if (textTime) textTime->sceneObject().SetActive(!due);
  if (!due) {
    timeFromCountdown = Time::realtimeSinceStartup;
    // Every countdown switches to the claim buttons when it runs out, not only the first of a run.
    previousRemainingTimeInt = 0;
    WriteTime();
  }
}

void DailyBonusView::WriteTime() {
  if (!textTime) return;
  timeText_.clear();
  // The cast drops the fraction, so 59.9 s left is written as 59 s.
  DailyBonusUtility::ToHourMinuteSecond(timeText_, static_cast<int64_t>(remainingTime));
  textTime->text = timeText_;
}

void DailyBonusView::Update() {
  if (remainingTime > 0) {
    // Computed from the start of the countdown rather than by subtracting frame times, so no error
    // builds up. With 3600 s at the start and 10.5 s passed, 3589.5 s remain.
    remainingTime = remainingTimeFromCountdown - (Time::realtimeSinceStartup - timeFromCountdown);
    WriteTime();
  } else if (previousRemainingTimeInt >= 0) {
    // Set to -1 before the layout so that this branch runs once. If the clock still reports time
    // left, LayoutCountdown puts it back to 0 and the count goes on.
    previousRemainingTimeInt = -1;
    LayoutCountdown();
  }
}

void DailyBonusView::OnDisable() {
  // Closed while coins were still to fly: they are in the record already.
  if (cashInfoView && landing_ > 0) {
    // The held amount is cleared before the refresh, so UpdateCash runs with nothing left to land.
    cashInfoView->landingCoins = 0;
    cashInfoView->UpdateCash();
  }
  landing_ = 0;
  // A payout cut short never reaches its own last lines; paying_ left true would refuse every
  // later claim, and the blocker would stay up at the next opening.
  paying_ = false;
  SetShown(blocker, false);
}

void DailyBonusView::Dump(nlohmann::ordered_json& out) const {
  const UserData* record = UserData::current.get();
  // Reports due from the last computed remainingTime, without asking the clock again.
  out = {{"due", remainingTime <= 0},
         {"dailyBonusIndex", record ? record->dailyBonusIndex : 0},
         {"remainingTime", remainingTime},
         {"showInterAds", showInterAds},
         {"paying", paying_}};
}

// ------------------------------------------------------------ the screen's look

namespace {

constexpr Vector2 kPanel{960, 1760};
// In a window wider than tall the ladder stands beside the rest, so the
// panel fits the short height at full size; the coin counter stands in the
// top right corner, clear of it.
constexpr Vector2 kWidePanel{1900, 1180};
constexpr Vector2 kWideSide{960, 900};
// In the wide layout the side column spans -470 ± 480, so it starts at the panel's left edge of
// -950. The cells of the ladder span 440 ± 438, from 2 to 878.
constexpr float kWideSideX = -470, kWideSideY = 70, kWideLadderX = 440, kWideLadderTop = -105;
// The counter's middle from the window's right edge in a wide window.
constexpr float kCounterFromRight = -260;
constexpr int kColumns = 5;
constexpr Vector2 kCell{164, 180};
constexpr float kGap = 14;
// 180 + 14 = 194 units from one row to the next.
constexpr float kRowStep = kCell.y + kGap;

// One day: [0] its day, [1] the coin (where the coins burst from), [2] the amount, [3] the claimed mark.
DailyBonusElement& Day(Scene& scene, Transform& row, int day, Vector2 at, const DailyBonusView::Art& art) {
  SceneObject& cell = UiKit::MakeRect(scene, row, "day" + std::to_string(day), {0.5f, 0.5f}, at, kCell);
  Image& back = UiKit::MakeRoundedImage(cell, Palette::kCream, 26);
  back.raycastTarget = false;
  Label(scene, cell.transform(), "textDay", "DAY " + std::to_string(day), 30, Palette::kInk, {0.5f, 1}, {0, -8},
        {150, 42});
  // Has to stay the second child, because Payout takes child 1 as the source of the coins.
  Picture(scene, cell.transform(), "Coin", art.coin, {0.5f, 0.5f}, {0, 4}, {70, 70});
  // Left empty here; LayoutLadder writes the amount from the bonus table.
  Text& amount = Label(scene, cell.transform(), "text", "", 40, Palette::kInk, {0.5f, 0}, {0, 10}, {150, 50});
  Image& mask = Picture(scene, cell.transform(), "mask", art.check, {0.5f, 0.5f}, {0, 4}, {104, 104});
  mask.sceneObject().SetActive(false);
  auto& element = cell.AddComponent<DailyBonusElement>();
  element.background = &back;
  element.text = &amount;
  element.mask = &mask;
  return element;
}

CanvasGroup& Group(SceneObject& o) { return o.AddComponent<CanvasGroup>(); }

}  // namespace

// Adds the counter, the flying coins and the blocker to the root after the panel, in that order,
// so that each is drawn over what came before.
DailyBonusView& DailyBonusView::Build(Scene& scene, Transform& parent, const Art& art) {
  PopupKit::Frame f = PopupKit::MakeFrame(scene, parent, "DailyBonusView", kPanel, nullptr, "");
  f.title->sceneObject().transform().parent()->sceneObject().SetActive(false);  // the ribbon carries the title
  auto& view = PopupKit::Attach(f, &DailyBonusView::mainRectTransform);
  // Received and pending days share the cream tint and the current day gets its own; the check
  // mark is shown on received days only.
  view.normalBgColor = Palette::kCream;
  view.currentBgColor = Palette::kSun;
  Transform& panel = f.panel->transform();
  // The title, the countdown and the buttons: the whole panel upright, the left column wide.
  SceneObject& sideObject = UiKit::MakeRect(scene, panel, "side", {0.5f, 0.5f}, {0, 0}, kPanel);
  Transform& side = sideObject.transform();
  Handle<DailyBonusView> h(&view);
  auto& animation = f.root->AddComponent<DailyBonusAnimation>();
  view.animation = &animation;

  // The ribbon across the panel's top.
  SceneObject& ribbon = UiKit::MakeRect(scene, side, "ribbon", {0.5f, 1}, {0, -10}, {820, 160});
  UiKit::MakeRoundedImage(ribbon, Palette::kTomato, 40).shadowColor = {0.23f, 0.18f, 0.16f, 0.25f};
  Text& title = UiKit::MakeLabel(scene, ribbon.transform(), "textTitle", "DAILY BONUS", 80, Palette::kWhite);
  PopupKit::Localize(title, "title_daily_bonus");
  animation.ribbonCanvasGroup = &Group(ribbon);

  Text& subtitle = Label(scene, side, "textSubtitle", "COME BACK EVERY DAY FOR MORE", 40, PopupKit::kMuted,
                         {0.5f, 1}, {0, -185}, {860, 60});
  PopupKit::Localize(subtitle, "daily_bonus_subtitle");

  // The countdown: a clock and the time to the next bonus.
  SceneObject& time = UiKit::MakeRect(scene, side, "timeGroup", {0.5f, 1}, {0, -255}, {700, 110});
  animation.timeCanvasGroup = &Group(time);
  view.clockObject = &Picture(scene, time.transform(), "clockObject", art.calendar, {0, 0.5f}, {60, 0}, {96, 96})
                          .sceneObject();
  view.textTime = &Label(scene, time.transform(), "textTime", "00:00:00", 76, Palette::kInk, {0.5f, 0.5f}, {50, 0},
                         {420, 100});
  // In its place while a bonus is due.
  Text& ready = Label(scene, time.transform(), "textReady", "YOUR GIFT IS READY!", 64, Palette::kTomato,
                      {0.5f, 0.5f}, {0, 0}, {700, 100});
  PopupKit::Localize(ready, "daily_bonus_ready");
  view.textReady = &ready.sceneObject();

  // The ladder: five rows of five days, rising row after row.
  SceneObject& ladder = UiKit::MakeRect(scene, panel, "ladder", {0.5f, 1}, {0, -380}, {kPanel.x, 5 * kRowStep});
  animation.elementCanvasGroup = &Group(ladder);
  std::vector<StagedEntrance::Row> rows;
  // The division is whole, so the number of days must be a multiple of kColumns or the last days
  // get no cell. The ladder's height above assumes five rows and has to change with it.
  for (int r = 0; r < DailyBonusUtility::kDays / kColumns; ++r) {
    SceneObject& row = UiKit::MakeRect(scene, ladder.transform(), "row" + std::to_string(r + 1), {0.5f, 1},
                                       {0, -r * kRowStep}, {kPanel.x, kCell.y});
    for (int c = 0; c < kColumns; ++c) {
      // Centres the columns on the row: steps of 164 + 14 = 178 put them at -356, -178, 0, 178 and
      // 356.
      const float x = (c - (kColumns - 1) / 2.0f) * (kCell.x + kGap);
      // Pushed in day order, which LayoutLadder and Payout rely on. Row 2, column 3 is day 2 * 5 +
      // 3 + 1 = 14, stored at elements[13].
      view.elements.push_back(&Day(scene, row.transform(), r * kColumns + c + 1, {x, 0}, art));
    }
    rows.push_back({&RectTransform::Of(row), &Group(row)});
  }
  animation.elementRows.SetRows(std::move(rows));

  // The buttons: claim and x2 while due; the next-day advert and no thanks while waiting.
  SceneObject& buttons = UiKit::MakeRect(scene, side, "buttons", {0.5f, 0}, {0, 40}, {kPanel.x, 330});
  animation.buttonCanvasGroup = &Group(buttons);
  Transform& b = buttons.transform();
  // Centres at -215 and 215 with a width of 400 leave 30 units between the two claim buttons.
  Button& claim = PopupKit::LabelButton(scene, b, "buttonClaim", "button_claim", "CLAIM", Palette::kTomato,
                                        {0.5f, 1}, {-215, -70}, {400, 160});
  claim.onClick.Add([h] { if (h) h->ClaimCurrentBonus(1); });
  Button& x2 = PopupKit::LabelButton(scene, b, "buttonClaimX2", nullptr, "CLAIM x2", Palette::kTeal, {0.5f, 1},
                                     {215, -70}, {400, 160});
  Picture(scene, x2.transform(), "advert", art.advert, {1, 1}, {-6, 34}, {84, 84});
  x2.onClick.Add([h] { if (h) h->ClaimCurrentBonus(2); });
  // Overlaps the claim buttons' area, which works because LayoutCountdown shows either that pair
  // or this button.
  Button& nextDay = PopupKit::LabelButton(scene, b, "buttonNextDay", "button_get_now", "GET IT NOW", Palette::kTeal,
                                          {0.5f, 1}, {0, -20}, {620, 160});
  Picture(scene, nextDay.transform(), "advert", art.advert, {1, 1}, {-6, 34}, {84, 84});
  nextDay.onClick.Add([h] { if (h) h->ClaimNextDayBonus(); });
  SceneObject& nothanks = UiKit::MakeRect(scene, b, "buttonNothanks", {0.5f, 0}, {0, 10}, {520, 110});
  auto& hit = nothanks.AddComponent<Image>();
  // Fully transparent: the image gives the button a 520 x 110 area to press while only the text is
  // seen.
  hit.color = {1, 1, 1, 0};
  nothanks.AddComponent<Button>().onClick.Add([h] { if (h) h->Close(); });
  Text& nothanksText = UiKit::MakeLabel(scene, nothanks.transform(), "Label", "NO THANKS", 46, PopupKit::kMuted);
  PopupKit::Localize(nothanksText, "button_no_thanks");
  animation.textNothanks = &nothanksText;
  view.claimButton = &claim.sceneObject();
  view.claimX2Button = &x2.sceneObject();
  view.nextDayButton = &nextDay.sceneObject();
  view.nothanksButton = &nothanks;

  // Its own coin counter, over the backdrop, where the coins land: over the
  // menu's in an upright window, beside the panel in a wide one.
  view.cashInfoView = &UiKit::MakeCoinCounter(scene, f.root->transform(), art.coin, {0.5f, 1},
                                              {0, -UiKit::kCoinCounterInset});
  // Each entry gives the upright position, then the wide one, then the two sizes and, for the
  // counter, the anchors. The upright values repeat those used when the objects were made, so
  // change both together.
  f.root->AddComponent<AspectLayout>().places = {
      {&RectTransform::Of(view.cashInfoView->sceneObject()), {0, -UiKit::kCoinCounterInset},
       {kCounterFromRight, -UiKit::kCoinCounterInset}, std::nullopt, std::nullopt,
       AspectLayout::Place::Anchors{{0.5f, 1}, {0.5f, 1}}, AspectLayout::Place::Anchors{{1, 1}, {1, 1}}},
      {&RectTransform::Of(*f.panel), {0, 0}, {0, 0}, kPanel, kWidePanel},
      {&RectTransform::Of(sideObject), {0, 0}, {kWideSideX, kWideSideY}, kPanel, kWideSide},
      {&RectTransform::Of(ladder), {0, -380}, {kWideLadderX, kWideLadderTop}}};
  view.targetCoinTransform = view.cashInfoView->rectTransformCoin;
  // Has no size of its own; Payout moves it onto the claimed day's coin before playing.
  SceneObject& fly = UiKit::MakeRect(scene, f.root->transform(), "collectParticles", {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& coins = fly.AddComponent<CollectParticles>();
  coins.sprite = art.coin;
  coins.size = 90;
  view.collectParticles = &coins;

  // Last: over everything while the entrance or a payout runs.
  SceneObject& blocker = PopupKit::Stretched(scene, f.root->transform(), "blocker");
  blocker.AddComponent<Image>().color = {0, 0, 0, 0};
  blocker.SetActive(false);
  view.blocker = &blocker;
  // The view and the entrance animation switch the same object, so hiding it for one hides it for
  // the other too.
  animation.blocker = &blocker;

  // Quick, as the art asks: the whole entrance is over in about 0.8 s.
  animation.ribbonScaleDuration = 0.4f;
  animation.ribbonLiftDuration = animation.ribbonFadeDuration = 0.3f;
  animation.ribbonLiftDistance = 40;
  animation.timeFadeDuration = 0.3f;
  animation.timeFadeDelay = 0.1f;
  animation.elementFadeDuration = 0.25f;
  animation.elementFadeDelay = 0.1f;
  animation.elementRows.liftDistance = 60;
  animation.elementRows.liftDuration = 0.3f;
  animation.elementRows.liftDelay = 0.1f;
  animation.elementRows.liftDelayInterval = 0.06f;
  animation.buttonLiftDistance = 60;
  animation.buttonLiftDuration = 0.3f;
  // Lift and fade share delay and duration, so the buttons are in place and opaque together at
  // 0.45 + 0.3 = 0.75 s.
  animation.buttonLiftDelay = 0.45f;
  animation.buttonFadeDuration = 0.3f;
  animation.buttonFadeDelay = 0.45f;
  animation.textNothanksFadeDuration = 0.3f;
  animation.textNothanksFadeDelay = 0.6f;
  // Called last, once the groups, rows and distances of the animation are set.
  animation.TakePlaces();
  return view;
}

}  // namespace ws
