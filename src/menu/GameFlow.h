#pragma once
// The one controller of the game's scene: the start-up order, the loading
// screen and the menu, the woodturning offers, and the start and end of
// every mode's level (the modes are entries the scene hands over).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ProcessValues.h"
#include "engine/ui/Sprite.h"
#include "level/LevelList.h"
#include "menu/OfferData.h"
#include "menu/PlayableMode.h"

namespace ws {

class ButtonSelectMode;
class ButtonTryIt;
class Camera;
class CashInfoView;
class LevelHandler;
class LoadingView;
class RatePopup;
class SettingView;
class TransitionImage;
class WoodturningOfferView;

class GameFlow : public Component {
 public:
  static constexpr int kCommonOffers = 3;
  static constexpr int kSpecialReward = 500;
  // A level played from the gallery pays at most this.
  static constexpr int kDefaultMaxReward = 300;
  static constexpr float kFadeSeconds = 0.25f;

  // Scene references.
  Handle<Camera> cameraUI;
  Handle<Camera> cameraGame;
  Handle<RatePopup> ratePopup;
  Handle<LoadingView> loadingView;
  Handle<TransitionImage> playLoadingImage;
  Handle<SettingView> settingView;
  Handle<CashInfoView> cashInfoView;
  Handle<WoodturningOfferView> woodturningOfferView;
  Handle<SceneObject> buttonVibration, buttonSettings, buttonShop, buttonCollection;
  Handle<SceneObject> mainMenuObject, mainMenuUIObject;
  // The modes the menu plays, its button for each (same order; a locked
  // mode's button shows its lock) and its try-it badge where it has one.
  std::vector<PlayableMode> modes;
  std::vector<Handle<ButtonSelectMode>> modeButtons;
  std::vector<Handle<ButtonTryIt>> modeTryIts;
  // The offer cards' pieces.
  LevelList offersCommon;
  LevelList offersSpecial;
  // The offer cards' pictures, by target id (drawn by the scene).
  std::map<std::string, Sprite, std::less<>> targetPictures;
  // The scene's services: the advert managers, then analytics and, once it
  // is ready, remote configuration. Run in its place of the start-up order.
  std::function<void()> startServices;
  // Plays a random music track (the start loading's close).
  std::function<void()> playMusic;
  // The gallery button's screen, where the scene has one.
  std::function<void()> openGallery;

  // Run-time state: the one level being played, and its mode's index.
  Handle<LevelHandler> levelHandler;
  int levelMode = -1;
  std::vector<OfferData> woodturingOfferDatas;
  // The offer the level was started from; kNoOffer for a piece turned again
  // from the gallery.
  int selectedOfferIndex = 0;
  static constexpr int kNoOffer = -1;
  int levelReward = 0;

  // The start-up order; the loading screen opens as start loading.
  void Awake() override;
  // Volumes from the settings, the day unlocks and the mode buttons' looks,
  // once every component has woken.
  void Start() override;
  void OnDestroy() override;

  // A mode's menu button: the offer popup for the mode that plays offers,
  // else its level at its counter with the fade; a locked mode tries to open
  // (TryToUnlock).
  void TryToPlay(int mode);
  // A locked mode's button: bought when the coins reach its price (the button
  // then shows it open; no level starts), else one level for the try-it
  // advert while its badge shows, else the mode's notice.
  void TryToUnlock(int mode);
  // Opens every locked mode whose day of play has come; saved at once.
  void UnlockModesByDay();
  // The offer popup.
  void TryToPlayWoodturning();
  // An offer card; the special offer (3) plays only for a rewarded advert.
  void SelectOffer(int idx);
  // Fades in, runs `OnTransition`, fades out while the level starts; the
  // level may pay at most `maxReward`.
  void PlayWithLoading(int mode, std::shared_ptr<const LevelInput> input, std::function<void()> OnTransition,
                       int maxReward = kDefaultMaxReward);
  // One level of `mode` from its factory, with `input`; none while another plays.
  void StartLevel(int mode, std::shared_ptr<const LevelInput> input, int maxReward = kDefaultMaxReward);
  // A kept piece turned again: played with the fade at the gallery's reward,
  // and its end leaves the offers as they are.
  void PlayFromGallery(std::shared_ptr<const LevelInput> piece, std::function<void()> OnTransition);
  // The handler's OnCoinsLanded: what the level's end changes in the record (the mode's level
  // counter, the pass count, the offer pool), once a level, saved with the coins.
  void RecordLevelEnd();
  // The handler's OnNextLevel: the level's end in the record (saved at once when no coins
  // landed), back to the menu, new offers after an offer's level.
  void ClearLevel(int mode);
  // The mode whose button plays the offers, or -1.
  int OffersMode() const;
  // Each mode's button shows its mode's lock state.
  void RefreshModeButtons();
  // The four offers from the record's common pool and special index.
  void LoadWoodturningOffer();
  // The current offers on their cards (again, once their pictures exist).
  void ShowOffers();

  static GameFlow* current() { return current_.Get(); }

 private:
  void PlayNextLevel(int mode);
  void LevelStartLayout();
  void LevelEndLayout();
  void OnStartLoadingClosed();
  // True once RecordLevelEnd has counted the current level.
  bool levelEndRecorded_ = false;
  std::vector<int> hubListeners_;  // app-open ready, app-open closed, interstitial and rewarded closed
  static inline Handle<GameFlow> current_;
  static inline ProcessValue currentReset_{current_};
};

}  // namespace ws
