/*
 * Drives the scene from start-up through the menu into one level at a time and back. Awake wires
 * services, popups and advert events, then Start opens the modes due by day. A tap goes through
 * TryToPlay or SelectOffer to PlayWithLoading, whose fade ends in StartLevel; the handler's
 * callbacks lead on to RecordLevelEnd and ClearLevel, which brings the menu back. While
 * levelHandler is set, no other level starts. levelMode and selectedOfferIndex tell the end of a
 * level what to count, so they must hold until RecordLevelEnd has run.
 */
#include "menu/GameFlow.h"

#include <algorithm>
#include <utility>

#include "economy/CashInfoView.h"
#include "economy/DailyBonusUtility.h"
#include "economy/DailyBonusView.h"
#include "economy/ShopPopup.h"
#include "economy/RatePopup.h"
#include "economy/SettingView.h"
#include "economy/SharedPopupManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/PopupUI.h"
#include "engine/ui/ScreenRegistry.h"
#include "economy/GameUtilsUnlock.h"
#include "level/LevelHandler.h"
#include "menu/ButtonSelectMode.h"
#include "menu/ButtonTryIt.h"
#include "menu/LoadingView.h"
#include "menu/OfferDataView.h"
#include "menu/TransitionImage.h"
#include "menu/WoodturningOfferView.h"
#include "progress/ButtonVibration.h"
#include "progress/GameUtilsNoti.h"
#include "progress/OptionSetting.h"
#include "progress/UserData.h"
#include "services/AdsEventManager.h"
#include "services/AdsPosition.h"
#include "services/AdsUtility.h"
#include "services/AnalyticsController.h"
#include "services/DirectAdsManager.h"
#include "services/GameUtilsAudio.h"
#include "services/RemoteConfigController.h"

namespace ws {
namespace {

// Runs after an app-open, interstitial or rewarded advert closes; without an advert manager it
// does nothing.
void ReloadAdaptiveBanner() {
  if (DirectAdsManager* direct = DirectAdsManager::Existing()) direct->LoadAdaptiveBanner();
}

void SetShown(const Handle<SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// Reads the counter through the mode's member pointer, which must be set; StartLevel turns a mode
// without one away before it gets here. The counter is raised in RecordLevelEnd, so a level
// evaluated before that logs the same number at its start and its end.
void LogLevel(const PlayableMode& mode, bool start) {
  AnalyticsController* analytics = AnalyticsController::Existing();
  if (analytics && UserData::current)
    analytics->LogEventLevel(mode.analyticsName, UserData::current.get()->*mode.levelCounter, start);
}

}  // namespace

// The order carries dependencies: the record is loaded before the offers are built from its pool,
// and the loading view gets its OnClose before it opens, so that its closing can start the music.
void GameFlow::Awake() {
  current_ = this;
  // 1. Frame rate and the shared popups (the mixer registers itself with the
  // sounds, made behind the loading screen).
  Time::targetFrameRate = 60;
  SharedPopupManager::loadingView = loadingView;
  SharedPopupManager::cashInfoView = cashInfoView;
  if (buttonVibration)
    if (auto* vibration = buttonVibration->GetComponent<ButtonVibration>()) SharedPopupManager::vibrationButton = vibration;
  // 2. Advert positions.
  AdsPosition::positionBanner = "banner_gameplay";
  AdsPosition::positionAppOpen = "app_open";
  // 3. The record and the settings.
  UserData::Load(false);
  OptionSetting::Initialize();
  // The shop offers every tab in the menu, and shows its choices on the menu's workshop.
  if (ShopPopup* shop = SharedPopupManager::Get<ShopPopup>()) {
    shop->SetTabIndicesEnabled(AllShopTabs());
    shop->SetSceneSkinLinks(menuSkinLinks);
  }
  // 4, 5. Adverts, then analytics (remote configuration once it is ready).
  if (startServices) startServices();
  // 6. The advert event hub (impressions are counted by the services).
  Handle<GameFlow> self(this);
  // The ids are stored in the order of the four events, because OnDestroy removes each one by its
  // position. The listeners hold a handle and test it, as an advert event may come when this
  // component is gone.
  hubListeners_ = {
      AdsEventManager::OnAppOpenAdReadyToShow.Add([self] {
        // An advert that becomes ready while the loading view is already up, as during the start
        // loading, must not open it a second time.
        if (self && self->loadingView && !self->loadingView->IsShowing()) self->loadingView->Open();
      }),
      AdsEventManager::OnAppOpenAdClosed.Add([self] {
        if (self && self->loadingView && self->loadingView->IsShowing()) self->loadingView->Close();
        ReloadAdaptiveBanner();
      }),
      AdsEventManager::OnInterstitialAdClosed.Add(&ReloadAdaptiveBanner),
      AdsEventManager::OnRewardedAdClosed.Add(&ReloadAdaptiveBanner),
  };
  // 7. Coins and the settings' audio switches.
  if (cashInfoView) cashInfoView->UpdateCash();
  if (SettingView* settingView = SharedPopupManager::Get<SettingView>()) {
    settingView->OnMusicChanged = [](bool on) { GameUtils::SetMusicEnabled(on); };
    settingView->OnSoundChanged = [](bool on) { GameUtils::SetSoundEnabled(on); };
  }
  // 8. The start loading.
  if (loadingView) {
    loadingView->OnClose = [self] {
      if (self) self->OnStartLoadingClosed();
    };
    loadingView->OpenAsStartLoading();
  }
  // 9. The rewarded notices.
  AdsUtility::ShowRewardedNotices();
  // 10. The offers.
  LoadWoodturningOffer();
}

void GameFlow::Start() {
  GameUtils::ApplyAudioSettings();
  // The day unlocks come before the refresh; the other way round, a mode opened today would still
  // show its lock.
  UnlockModesByDay();
  RefreshModeButtons();
}

void GameFlow::UnlockModesByDay() {
  UserData* record = UserData::current.get();
  if (!record) return;
  bool opened = false;
  // An unlockDay of 0 never opens a mode by day. Passing the day is as good as hitting it: with
  // unlockDay 3, a player whose dayActive goes from 2 to 5 still gets the mode.
  for (const PlayableMode& m : modes)
    if (m.unlocked && m.unlockDay > 0 && !(record->*m.unlocked) && record->dayActive >= m.unlockDay) {
      record->*m.unlocked = true;
      opened = true;
    }
  if (opened) UserData::Save();
}

// Modes and buttons are paired by index up to the end of the shorter list. Without a record every
// button shows its locked look.
void GameFlow::RefreshModeButtons() {
  const UserData* record = UserData::current.get();
  for (size_t i = 0; i < modes.size() && i < modeButtons.size(); ++i)
    if (ButtonSelectMode* button = modeButtons[i].Get()) button->SetUnlocked(record && modes[i].IsUnlocked(*record));
}

int GameFlow::OffersMode() const {
  for (size_t i = 0; i < modes.size(); ++i)
    if (modes[i].playsOffers) return static_cast<int>(i);
  return -1;
}

void GameFlow::OnDestroy() {
  // The ids exist only after Awake has added all four listeners; a component destroyed before that
  // has nothing to remove.
  if (hubListeners_.size() == 4) {
    AdsEventManager::OnAppOpenAdReadyToShow.Remove(hubListeners_[0]);
    AdsEventManager::OnAppOpenAdClosed.Remove(hubListeners_[1]);
    AdsEventManager::OnInterstitialAdClosed.Remove(hubListeners_[2]);
    AdsEventManager::OnRewardedAdClosed.Remove(hubListeners_[3]);
  }
  hubListeners_.clear();
}

void GameFlow::OnStartLoadingClosed() {
  // The same view also opens and closes around app-open adverts. The startLoading test keeps the
  // music and the daily bonus tied to the start loading.
  if (!loadingView || !loadingView->startLoading) return;
  if (playMusic) playMusic();
  // The bonus opens by itself once a run, for a player who has cleared a level,
  // and asks for no interstitial on this opening.
  const UserData* record = UserData::current.get();
  DailyBonusView* bonus = SharedPopupManager::Get<DailyBonusView>();
  if (bonus && autoShowDailyBonus && record && record->passCount > 0 &&
      DailyBonusUtility::GetRemainingTime(scene().clock()) < 0) {
    bonus->Show();
    bonus->showInterAds = false;
    autoShowDailyBonus = false;
  }
}

void GameFlow::LoadWoodturningOffer() {
  UserData* record = UserData::current.get();
  const int n = offersCommon.Count();
  // Emptying the offers on failure also disables the cards, since SelectOffer rejects every index
  // outside the list.
  if (!record || n < kCommonOffers || offersSpecial.Count() == 0) {
    log::error("offers: {} common and {} special targets; at least {} and 1 are needed", n, offersSpecial.Count(),
               kCommonOffers);
    woodturingOfferDatas.clear();
    return;
  }
  std::vector<int32_t>& pool = record->woodturningCommonOfferIndices;
  // The three cards show three different pieces: a piece is in the pool once
  // (a pool stored with one twice keeps its first), and the refill brings
  // back only the pieces the pool lacks; appending every piece behind the
  // remaining ones would put a remaining piece beside itself.
  auto piece = [n](int32_t index) { return ((index % n) + n) % n; };
  std::vector<char> inPool(static_cast<size_t>(n), 0);
  // The exchange marks a piece and tells whether it was marked before. With 12 pieces, a pool of
  // {3, 15, 7} loses 15, which is piece 3 again; the two left trigger the refill, which appends 0,
  // 1, 2, 4 and so on, and the cards show 3, 7 and 0.
  std::erase_if(pool, [&](int32_t index) { return std::exchange(inPool[static_cast<size_t>(piece(index))], 1) != 0; });
  // After this the pool holds at least three entries, since a refilled pool has all n pieces and n
  // is not below kCommonOffers; the reads of pool[k] below depend on it.
  if (pool.size() <= 2)
    for (int i = 0; i < n; ++i)
      if (!inPool[static_cast<size_t>(i)]) pool.push_back(i);
  woodturingOfferDatas.clear();
  // Card k shows the pool's entry k. RecordLevelEnd erases the played piece by that same position,
  // so the pool must not be reordered while these offers stand.
  for (int k = 0; k < kCommonOffers; ++k)
    woodturingOfferDatas.push_back({.reward = Random::Range(250, 301),
                                    .index = k,
                                    .pattern = offersCommon.AtIndex(pool[k])});
  const int special = record->woodturningSpecialOfferIndex;
  woodturingOfferDatas.push_back({.reward = kSpecialReward,
                                  .index = special,
                                  .pattern = offersSpecial.AtIndex(special)});
  ShowOffers();
}

// May be called repeatedly: the callback is replaced and the cards are filled again. A target with
// no picture yet gets an empty sprite.
void GameFlow::ShowOffers() {
  WoodturningOfferView* woodturningOfferView = SharedPopupManager::Get<WoodturningOfferView>();
  if (!woodturningOfferView) return;
  Handle<GameFlow> self(this);
  woodturningOfferView->OnSelectOffer = [self](int idx) {
    if (self) self->SelectOffer(idx);
  };
  for (size_t i = 0; i < woodturingOfferDatas.size() && i < woodturningOfferView->offerDatas.size(); ++i) {
    const OfferData& offer = woodturingOfferDatas[i];
    if (!woodturningOfferView->offerDatas[i]) continue;
    const auto picture = targetPictures.find(offer.pattern->id);
    woodturningOfferView->offerDatas[i]->Show(offer, picture != targetPictures.end() ? picture->second : Sprite{});
  }
}

void GameFlow::TryToPlay(int mode) {
  if (mode < 0 || mode >= static_cast<int>(modes.size()) || levelHandler || !UserData::current) return;
  const PlayableMode& m = modes[static_cast<size_t>(mode)];
  if (!m.IsUnlocked(*UserData::current)) {
    TryToUnlock(mode);
    return;
  }
  if (m.playsOffers) {
    TryToPlayWoodturning();
    return;
  }
  PlayNextLevel(mode);
}

void GameFlow::PlayNextLevel(int mode) {
  const PlayableMode& m = modes[static_cast<size_t>(mode)];
  if (!m.factory || !m.levelCounter || !UserData::current) {
    log::error("{}: the mode has no level factory or level counter", m.name);
    return;
  }
  // Clears the index left by an earlier offer, so that this level's end is not taken for an
  // offer's.
  selectedOfferIndex = kNoOffer;
  levelReward = kDefaultMaxReward;
  PlayWithLoading(mode, m.factory->LevelAt(UserData::current.get()->*m.levelCounter), nullptr);
}

void GameFlow::TryToUnlock(int mode) {
  if (mode < 0 || mode >= static_cast<int>(modes.size()) || levelHandler || !UserData::current) return;
  const PlayableMode& m = modes[static_cast<size_t>(mode)];
  UserData& record = *UserData::current;
  // A mode without an unlock flag has nothing to buy, and one whose flag is set is already open.
  if (!m.unlocked || record.*m.unlocked) return;
  Handle<GameFlow> self(this);
  // With a price of 2000, a player with 2000 coins buys here and one with 1999 goes on to the
  // try-it badge. The callback captures the flag's member pointer by value, so it can set the flag
  // without this component; only the button refresh needs `self`.
  if (m.unlockPrice > 0 && record.money >= m.unlockPrice) {
    GameUtils::CommonCheckUnlockWithAdsOrCash(UnlockCurrency::Cash, m.unlockPrice, "unlock_" + m.name,
                                              [self, flag = m.unlocked] {
                                                if (UserData::current) UserData::current.get()->*flag = true;
                                                if (self) self->RefreshModeButtons();
                                              });
    return;
  }
  // The badge list may be shorter than the mode list and may have unset entries; both cases count
  // as no badge.
  const ButtonTryIt* badge =
      static_cast<size_t>(mode) < modeTryIts.size() ? modeTryIts[static_cast<size_t>(mode)].Get() : nullptr;
  if (!m.tryAdPosition.empty() && badge && badge->targetIsActive) {
    // One level, the mode staying locked; its end still counts on the mode's counter.
    GameUtils::CommonCheckUnlockWithAdsOrCash(UnlockCurrency::Ads, 0, m.tryAdPosition, [self, mode] {
      if (self && !self->levelHandler) self->PlayNextLevel(mode);
    });
    return;
  }
  if (const std::string notice = m.LockedNotice(); !notice.empty()) GameUtils::ShowNoti(notice);
}

void GameFlow::TryToPlayWoodturning() {
  if (auto* offers = SharedPopupManager::Get<WoodturningOfferView>()) offers->Show();
}

void GameFlow::SelectOffer(int idx) {
  if (idx < 0 || idx >= static_cast<int>(woodturingOfferDatas.size()) || levelHandler || OffersMode() < 0) return;
  Handle<GameFlow> self(this);
  // For the special offer this runs after an advert, so it tests `self` again and sets the
  // selected offer and reward only now, not at the tap.
  auto play = [self, idx] {
    if (!self) return;
    self->selectedOfferIndex = idx;
    const OfferData& offer = self->woodturingOfferDatas[static_cast<size_t>(idx)];
    self->levelReward = offer.reward;
    Handle<WoodturningOfferView> popup = SharedPopupManager::Get<WoodturningOfferView>();
    self->PlayWithLoading(
        self->OffersMode(), offer.pattern,
        [popup] {
          if (popup) popup->Hide();
        },
        offer.reward);
  };
  // Offers 0 to 2 are the common cards and 3 is the special one.
  if (idx > 2)
    AdsUtility::ShowRewardedAds("woodturning_special_offer", play);
  else
    play();
}

void GameFlow::PlayWithLoading(int mode, std::shared_ptr<const LevelInput> input, std::function<void()> OnTransition,
                               int maxReward) {
  if (mode < 0 || mode >= static_cast<int>(modes.size()) || levelHandler) return;
  // Tested before the fade, so a missing piece neither hides the caller's popup nor covers the
  // screen.
  if (!input) {
    log::error("{}: no level to play", modes[static_cast<size_t>(mode)].name);
    return;
  }
  if (!playLoadingImage) {
    if (OnTransition) OnTransition();
    StartLevel(mode, std::move(input), maxReward);
    return;
  }
  Handle<GameFlow> self(this);
  // The callback does its work behind the image: the caller's transition, such as hiding the offer
  // popup, then the start of the fade-out, then the level's creation in the same call. The
  // captured shared pointer keeps the input alive during the fade.
  playLoadingImage->Show(kFadeSeconds, [self, mode, input, OnTransition, maxReward] {
    if (!self) return;
    if (OnTransition) OnTransition();
    if (self->playLoadingImage) self->playLoadingImage->Hide(kFadeSeconds, nullptr);
    self->StartLevel(mode, input, maxReward);
  });
}

void GameFlow::PlayFromGallery(std::shared_ptr<const LevelInput> piece, std::function<void()> OnTransition) {
  if (!piece || levelHandler || OffersMode() < 0) return;
  // Needed because a gallery piece runs in the offers' mode: with a card's index left here,
  // RecordLevelEnd would remove pieces from the pool.
  selectedOfferIndex = kNoOffer;
  levelReward = kDefaultMaxReward;
  PlayWithLoading(OffersMode(), std::move(piece), std::move(OnTransition), kDefaultMaxReward);
}

void GameFlow::StartLevel(int mode, std::shared_ptr<const LevelInput> input, int maxReward) {
  // The same test as in PlayWithLoading, repeated because levelHandler stays empty during the
  // fade: a second request made meanwhile gets past the earlier test and is stopped here.
  if (mode < 0 || mode >= static_cast<int>(modes.size()) || levelHandler) return;
  const PlayableMode& m = modes[static_cast<size_t>(mode)];
  if (!m.factory || !m.levelCounter) {
    log::error("{}: the mode has no level factory or level counter", m.name);
    return;
  }
  if (!input) {
    log::error("{}: no level to play", m.name);
    return;
  }
  if (UserData::current) ++UserData::current->startCount;
  LevelHandler* handler = m.factory->Create(scene());
  if (!handler) return;
  // From here until ClearLevel resets it, this handle turns other requests away, and levelMode
  // names the mode whose counter the end will raise.
  levelHandler = handler;
  levelMode = mode;
  handler->sceneObject().SetActive(true);
  handler->SetUICamera(cameraUI.Get());
  Handle<GameFlow> self(this);
  // Evaluation hides the shop, settings and vibration buttons; LevelEndLayout shows them again.
  handler->OnEvalute = [self, mode] {
    if (!self) return;
    SetShown(self->buttonShop, false);
    SetShown(self->buttonSettings, false);
    SetShown(self->buttonVibration, false);
    LogLevel(self->modes[static_cast<size_t>(mode)], false);
  };
  handler->Initiate();
  // The input goes in between Initiate and StartLevel, so the handler has its piece and reward cap
  // when the level starts.
  m.factory->SetLevelInput(*handler, std::move(input), maxReward);
  handler->StartLevel();
  // Left true from the previous level, this would make RecordLevelEnd skip the new one.
  levelEndRecorded_ = false;
  handler->OnCoinsLanded = [self] {
    if (self) self->RecordLevelEnd();
  };
  handler->OnNextLevel = [self, mode] {
    if (self) self->ClearLevel(mode);
  };
  handler->OnStepBeginAction = [](LevelHandler&, StepBase&) {};
  handler->OnStepEndAction = [](LevelHandler&, StepBase&) {};
  LevelStartLayout(m, *handler);
  LogLevel(m, true);
}

void GameFlow::RecordLevelEnd() {
  UserData* record = UserData::current.get();
  // Both the landing coins and ClearLevel can lead here; the flag makes the second call do
  // nothing, so a level counts once.
  if (levelEndRecorded_ || !record || levelMode < 0 || levelMode >= static_cast<int>(modes.size())) return;
  levelEndRecorded_ = true;
  ++(record->*modes[static_cast<size_t>(levelMode)].levelCounter);
  ++record->passCount;
  if (selectedOfferIndex == kNoOffer || levelMode != OffersMode()) {
    // A piece turned again from the gallery, or another mode's level, was no offer: the pool stays.
  } else if (selectedOfferIndex < kCommonOffers) {
    // A played common offer uses up two entries. From {4, 9, 2, 7, 5}, playing card 1 removes 9
    // and then another piece from the front of what is left, leaving three; the next such level
    // leaves one, and LoadWoodturningOffer refills.
    std::vector<int32_t>& pool = record->woodturningCommonOfferIndices;
    if (selectedOfferIndex < static_cast<int>(pool.size())) pool.erase(pool.begin() + selectedOfferIndex);
    // The min keeps the random position inside the pool when a single entry is left.
    if (!pool.empty()) pool.erase(pool.begin() + std::min(Random::Range(0, 2), static_cast<int>(pool.size()) - 1));
  } else {
    ++record->woodturningSpecialOfferIndex;
  }
}

void GameFlow::ClearLevel(int mode) {
  // Ignores a repeated call for a level already cleared, as levelMode is -1 by then.
  if (mode != levelMode) return;
  // Left without coins (a retry): the level's end is saved on its own.
  if (!levelEndRecorded_) {
    // RecordLevelEnd changes the record in memory only, hence the save after it. It also has to
    // precede LevelEndLayout, which reads the new passCount to decide on the rating prompt.
    RecordLevelEnd();
    UserData::Save();
  }
  if (LevelHandler* handler = levelHandler.Get()) {
    // The layout goes first, so the shop is pointed back at the menu's skin links before the
    // level's objects are destroyed.
    LevelEndLayout();
    handler->ClearLevel();
    scene().Destroy(handler->sceneObject());
    levelHandler.Reset();
  }
  levelMode = -1;
  // The pool or the special index may have moved with this level, so the cards are rebuilt from
  // the record.
  if (UserData::current && mode == OffersMode()) LoadWoodturningOffer();
}

const std::vector<int>& GameFlow::AllShopTabs() {
  static const std::vector<int> all{ShopPopup::kTabLogs, ShopPopup::kTabTables, ShopPopup::kTabLasers,
                                    ShopPopup::kTabWoodBoards};
  return all;
}

void GameFlow::LevelStartLayout(const PlayableMode& mode, LevelHandler& handler) {
  SetShown(buttonCollection, false);
  SetShown(mainMenuObject, false);
  SetShown(mainMenuUIObject, false);
  // The mode's shop rule: its own tabs, or no shop in its level.
  SetShown(buttonShop, !mode.shopTabs.empty());
  if (ShopPopup* shop = SharedPopupManager::Get<ShopPopup>()) {
    if (shop->IsShowing()) shop->Hide();
    if (!mode.shopTabs.empty()) shop->SetTabIndicesEnabled(mode.shopTabs);
    // Skin choices now reach the level's objects instead of the menu's workshop; a mode without
    // sceneSkins gets empty links.
    shop->SetSceneSkinLinks(mode.sceneSkins ? mode.sceneSkins(handler) : SceneSkinLinks{});
  }
}

void GameFlow::LevelEndLayout() {
  for (const auto* o : {&buttonCollection, &mainMenuObject, &mainMenuUIObject, &buttonShop, &buttonSettings,
                        &buttonVibration})
    SetShown(*o, true);
  if (ShopPopup* shop = SharedPopupManager::Get<ShopPopup>()) {
    shop->SetTabIndicesEnabled(AllShopTabs());
    shop->SetSceneSkinLinks(menuSkinLinks);
  }
  // A table chosen in the level shows on the menu's workshop too (its log dresses itself).
  if (menuSkinLinks.table && UserData::current) menuSkinLinks.table(UserData::current->currentTableId);
  RefreshModeButtons();
  const UserData* record = UserData::current.get();
  const auto& levels = RemoteConfigController::showRateLevels;
  RatePopup* ratePopup = SharedPopupManager::Get<RatePopup>();
  // The pass count must equal a listed value, not just exceed it: with a list of {3, 8}, the
  // prompt is due after passes 3 and 8 and not after 4.
  if (ratePopup && record && !record->rated &&
      std::find(levels.begin(), levels.end(), record->passCount) != levels.end()) {
    Handle<GameFlow> self(this);
    Handle<RatePopup> prompt(ratePopup);
    // The prompt is delayed, so the state is tested through this callback and not now: a new
    // level, the loading view or another popup blocks it. The cast lets plain screens pass, and
    // the prompt is left out of the search so that it cannot block itself.
    ratePopup->mayShow = [self, prompt] {
      if (!self || self->levelHandler || (self->loadingView && self->loadingView->IsShowing())) return false;
      for (ScreenUI* screen : ScreenRegistry::Active()->Showing())
        if (screen != prompt.Get() && dynamic_cast<PopupUI*>(screen)) return false;
      return true;
    };
    ratePopup->ShowDelayed(1);
  }
}

}  // namespace ws
