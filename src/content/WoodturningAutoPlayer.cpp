#include "content/WoodturningAutoPlayer.h"

#include <algorithm>
#include <optional>

#include "content/art/GameAssets.h"
#include "content/GameScene.h"
#include "content/WoodCarveAutoPlayer.h"
#include "content/WoodLaserAutoPlayer.h"
#include "economy/ButtonSelectColor.h"
#include "economy/ButtonSelectDecal.h"
#include "economy/ButtonSelectPattern.h"
#include "economy/LevelCompletedUIView.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PopupUI.h"
#include "engine/ui/ScreenRegistry.h"
#include "engine/ui/ScreenUI.h"
#include "menu/ButtonTryIt.h"
#include "menu/GameFlow.h"
#include "platform/ScratchFolder.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"
#include "services/ProcessState.h"
#include "woodturning/AutoTurner.h"
#include "woodturning/ChiselLibrary.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"
#include "woodturning/WoodturningEvaluateStep.h"
#include "woodturning/WoodturningLevelHandler.h"
#include "woodturning/Chisel.h"
#include "woodcarve/WoodCarveLevelHandler.h"
#include "woodlaser/WoodLaserLevelHandler.h"

namespace ws {

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFinger = 0;

// The game from launch in one scene, driven frame by frame with touches.
class Session {
 public:
  explicit Session(const WoodturningAutoPlayOptions& o)
      : folder_(o.dataDir.empty() ? ScratchFolder::Create("autoplay") : nullptr),
        dataDir_(folder_ ? folder_->path() : o.dataDir),
        clock_(o.now.value_or(ManualClock().Now())) {
    if (dataDir_.empty()) return;
    ProcessState::Reset(o.seed);
    Screen::SetSize(540, 1170);
    StoredSettings::SetCurrent(o.settings ? o.settings : &memory_);
    UserData::SetClock(&clock_);
    scene_ = std::make_unique<Scene>(clock_);
    GameScene::Build(*scene_, {.dataDir = dataDir_,
                               .assetsDir = o.assetsDir,
                               .remoteConfigPath = o.remoteConfigPath,
                               .analyticsUnavailable = false,
                               .adsMode = o.ads,
                               .headless = true,
                               .launch = true,
                               .appVersion = "autoplay"});
  }
  ~Session() {
    // The quit a player's game ends with: its save sequence runs.
    if (scene_) scene_->SendApplicationQuit();
    scene_.reset();
    UserData::SetClock(nullptr);
    StoredSettings::SetCurrent(nullptr);
  }

  // False when there is no folder to play in (logged).
  bool ready() const { return !dataDir_.empty(); }

  Scene& scene() { return *scene_; }
  float seconds() const { return seconds_; }

  void Frame() {
    FrameDriver::Step(*scene_, &clock_, kDt);
    seconds_ += kDt;
  }
  void Wait(float s) {
    for (int i = 0, n = static_cast<int>(s / kDt + 0.5f); i < n; ++i) Frame();
  }
  bool Until(const std::function<bool()>& done, float timeout) {
    for (float t = 0; t < timeout; t += kDt) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool Showing(const std::string& name) {
    const auto names = scene_->System<ScreenRegistry>().ShowingNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // A full-screen advert plays out before anything else answers.
  void LetAdvertsFinish() { Until([this] { return !Showing("AdFullscreen"); }, 15); }

  // A tap in the middle of a visible, interactable element on a showing screen.
  bool Press(const SceneObject& o) {
    EventSystem* events = EventSystem::current();
    const auto rect = events ? events->ScreenRectOf(o) : std::nullopt;
    if (!rect) return false;
    Tap(rect->center());
    return true;
  }
  bool Press(const std::string& name) {
    SceneObject* o = scene_->System<ScreenRegistry>().FindOnScreen(name);
    return o && Press(*o);
  }
  void Tap(Vector2 p) {
    Input::FingerDown(kFinger, p);
    Frame();
    Input::FingerUp(kFinger, p);
    Frame();
  }
  // A stroke from `from` to `to` (fractions of the screen) over `s` seconds.
  void Stroke(Vector2 from, Vector2 to, float s) {
    const Vector2 size(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    Input::FingerDown(kFinger, from * size);
    Frame();
    const int n = std::max(1, static_cast<int>(s / kDt));
    for (int i = 1; i <= n; ++i) {
      Input::FingerMove(kFinger, (from + (to - from) * (static_cast<float>(i) / static_cast<float>(n))) * size);
      Frame();
    }
    Input::FingerUp(kFinger, to * size);
    Frame();
  }
  // An unlocked, visible button of kind T on the screen `screen`, chosen at random.
  template <class T>
  bool PressAny(const std::string& screen) {
    SceneObject* root = scene_->System<ScreenRegistry>().FindOnScreen(screen);
    if (!root) return false;
    std::vector<T*> choices;
    EventSystem* events = EventSystem::current();
    for (T* b : root->GetComponentsInChildren<T>())
      if (b->IsUnlocked() && events && events->ScreenRectOf(b->sceneObject())) choices.push_back(b);
    if (choices.empty()) return false;
    return Press(choices[static_cast<size_t>(Random::Range(0, static_cast<int>(choices.size())))]->sceneObject());
  }

 private:
  std::unique_ptr<ScratchFolder> folder_;  // without a data folder, one removed as the session ends
  std::string dataDir_;
  MemoryStoredSettings memory_;
  ManualClock clock_;
  std::unique_ptr<Scene> scene_;
  float seconds_ = 0;
};

bool Owns(const std::string& chisel) {
  const auto& ids = UserData::current->unlockedChiselIds;
  return std::find(ids.begin(), ids.end(), chisel) != ids.end();
}

// Done on the current step, then the next step (after any advert).
bool Advance(Session& s, WoodturningLevelHandler& level, int from) {
  s.LetAdvertsFinish();
  if (!s.Press("buttonDone")) return false;
  return s.Until([&] { return level.stepIndex > from; }, 20);
}

// How the level-complete screen was left.
struct LevelEnd {
  bool x3 = false, kept = false;
  int chest = 0;
};

// The level-complete screen to the menu: sometimes the reward tripled by an
// advert, sometimes (where the screen offers it) the piece kept, continue,
// and every fifth level the reward chest. An empty string when the level has
// gone, else what did not answer.
std::string EndLevel(Session& s, const std::function<bool()>& gone, bool mayKeep, LevelEnd& end) {
  UserData& record = *UserData::current;
  s.Wait(4.5f);
  if (Random::Range(0, 3) == 0 && AdsUtility::IsRewardedAdsReady() && s.Press("buttonClaimX3")) {
    s.LetAdvertsFinish();
    end.x3 = true;
  }
  if (mayKeep && Random::Range(0, 4) == 0 && record.money >= 100 && s.Press("buttonKeep")) end.kept = true;
  s.Wait(0.3f);
  // The screen may still be answering the keep or the advert: continue once it
  // shows, unless kept and tripled the coins are on their way already.
  if (!s.Until([&] { return gone() || s.Press("buttonContinue"); }, 10)) return "no continue";
  // Every fifth level the reward chest opens once the coins have landed: three chests, then out.
  if (!s.Until([&] { return gone() || s.Showing("RewardChestPopup"); }, 20)) return "the level did not end";
  if (s.Showing("RewardChestPopup")) {
    const int before = record.money;
    s.Wait(1.2f);  // its entrance holds taps off
    for (int i = 1; i <= 3; ++i) {
      s.Press("chest" + std::to_string(i));
      s.Wait(0.3f);
    }
    s.Wait(2.5f);
    s.Until([&] {
      s.Press("buttonClose");
      return !s.Showing("RewardChestPopup");
    }, 10);
    end.chest = record.money - before;
  }
  if (!s.Until(gone, 20)) return "the level did not end";
  s.LetAdvertsFinish();
  return {};
}

// The board mode whose turn it is after `passes` levels: once one of them
// has opened, the menu's modes other than the offers' take turns with
// woodturning; -1: woodturning's turn.
int BoardTurn(const GameFlow& flow, const UserData& record, int passes) {
  std::vector<int> boards;
  bool anyOpen = false;
  for (size_t i = 0; i < flow.modes.size(); ++i)
    if (!flow.modes[i].playsOffers) {
      boards.push_back(static_cast<int>(i));
      anyOpen = anyOpen || flow.modes[i].IsUnlocked(record);
    }
  if (!anyOpen) return -1;
  const int turn = ((passes % (static_cast<int>(boards.size()) + 1)) + static_cast<int>(boards.size()) + 1) %
                   (static_cast<int>(boards.size()) + 1);
  return turn == 0 ? -1 : boards[static_cast<size_t>(turn - 1)];
}

// Into the board mode's level from its menu button: an open mode plays, a
// locked one is bought when the coins allow, else tried for an advert while
// its badge shows and adverts play. "owned", "bought" or "tried"; empty when
// the mode cannot be entered now (nothing pressed).
std::string EnterBoardMode(Session& s, GameFlow& flow, int mode, bool adverts) {
  const PlayableMode& m = flow.modes[static_cast<size_t>(mode)];
  UserData& record = *UserData::current;
  std::string entry = "owned";
  if (!m.IsUnlocked(record)) {
    const ButtonTryIt* badge =
        static_cast<size_t>(mode) < flow.modeTryIts.size() ? flow.modeTryIts[static_cast<size_t>(mode)].Get() : nullptr;
    if (m.unlockPrice > 0 && record.money >= m.unlockPrice) {
      if (!s.Press(m.ButtonName())) return {};
      s.Wait(0.3f);
      if (!m.IsUnlocked(record)) return {};
      entry = "bought";
    } else if (adverts && badge && badge->targetIsActive && AdsUtility::IsRewardedAdsReady()) {
      entry = "tried";
    } else {
      return {};
    }
  }
  if (!s.Press(m.ButtonName())) return {};
  if (entry == "tried") s.LetAdvertsFinish();
  return entry;
}

// One board level from the menu through its screens, by the mode's own player.
// The level's line, or none (logged) when it did not answer.
std::optional<nlohmann::ordered_json> PlayBoardLevel(Session& s, GameFlow& flow, int mode, const std::string& entry) {
  const std::string& name = flow.modes[static_cast<size_t>(mode)].name;
  s.Until([&] { return flow.levelHandler.Get() != nullptr; }, 10);
  Handle<LevelHandler> handle = flow.levelHandler;
  if (!handle) {
    log::error("autoplay: {}: no level", name);
    return std::nullopt;
  }
  // The loading picture fades off the level before a finger goes down.
  s.Wait(1.0f);
  auto frame = [&s] { s.Frame(); };
  std::optional<nlohmann::ordered_json> played;
  std::string id;
  if (auto* carve = dynamic_cast<WoodCarveLevelHandler*>(handle.Get())) {
    id = carve->levelProperty ? carve->levelProperty->id : "";
    played = WoodCarveAutoPlayer::PlayLevel(*carve, frame);
  } else if (auto* laser = dynamic_cast<WoodLaserLevelHandler*>(handle.Get())) {
    id = laser->levelProperty ? laser->levelProperty->id : "";
    played = WoodLaserAutoPlayer::PlayLevel(s.scene(), *laser, frame);
  } else {
    log::error("autoplay: {}: no player for its level", name);
  }
  if (!played) return std::nullopt;
  if (!s.Until([&] { return !handle || s.Showing("LevelCompletedUI"); }, 15)) {
    log::error("autoplay: {}: no level-complete screen", name);
    return std::nullopt;
  }
  LevelEnd end;
  if (const std::string why = EndLevel(s, [&] { return !handle; }, false, end); !why.empty()) {
    log::error("autoplay: {}: {}", name, why);
    return std::nullopt;
  }
  nlohmann::ordered_json line{{"mode", name}, {"id", id}, {"entry", entry}, {"x3", end.x3}, {"kept", false},
                              {"chest", end.chest}};
  line.update(*played);
  return line;
}

}  // namespace

std::vector<nlohmann::ordered_json> WoodturningAutoPlayer::Run(const WoodturningAutoPlayOptions& options) {
  std::vector<nlohmann::ordered_json> lines;
  Session s(options);
  if (!s.ready()) return lines;
  if (!s.Until([&] { return s.Showing("MainMenuView") && !s.Showing("LoadingView"); }, 30)) {
    log::error("autoplay: the menu never showed");
    return lines;
  }
  for (int n = 1; n <= options.levels; ++n) {
    UserData& record = *UserData::current;
    const int advertsBefore = record.interstitalImpression + record.rewardedImpression;
    const float start = s.seconds();
    auto fail = [&](const char* what) {
      std::string showing;
      for (const auto& name : s.scene().System<ScreenRegistry>().ShowingNames()) showing += " " + name;
      log::error("autoplay: level {}: {} (showing:{})", n, what, showing);
      return lines;
    };
    // A popup the flow opened (the rating prompt) is answered as a player would: later.
    s.Until([&] { return s.Showing("MainMenuView"); }, 10);
    s.Wait(1.5f);  // the rating prompt opens a second after a level ends
    if (s.Showing("RatePopup")) {
      s.Wait(0.5f);
      s.Press("buttonLater");
      s.Until([&] { return !s.Showing("RatePopup"); }, 3);
    }
    // The daily bonus, opened by itself at start-up: claimed, then closed.
    int dailyBonus = 0;
    if (s.Showing("DailyBonusView")) {
      const int before = record.money;
      s.Wait(1.0f);  // its entrance holds taps off
      if (s.Press("buttonClaim")) s.LetAdvertsFinish();
      // No thanks takes taps once the coins have landed.
      s.Until([&] {
        s.Press("buttonNothanks");
        return !s.Showing("DailyBonusView");
      }, 8);
      s.LetAdvertsFinish();
      dailyBonus = record.money - before;
    }
    const int coinsBefore = record.money;
    // A board mode's turn, once it can be entered; else woodturning's.
    GameFlow* flow = s.scene().FindObjectOfType<GameFlow>();
    const int board = flow ? BoardTurn(*flow, record, record.passCount) : -1;
    if (const std::string entry = board >= 0 ? EnterBoardMode(s, *flow, board, options.ads != "none") : "";
        !entry.empty()) {
      std::optional<nlohmann::ordered_json> played = PlayBoardLevel(s, *flow, board, entry);
      if (!played) return fail("the board level did not end");
      nlohmann::ordered_json line{{"level", n},
                                  {"mode", (*played)["mode"]},
                                  {"coinsBefore", coinsBefore},
                                  {"coinsAfter", record.money},
                                  {"seconds", s.seconds() - start},
                                  {"adverts", record.interstitalImpression + record.rewardedImpression - advertsBefore},
                                  {"dailyBonus", dailyBonus}};
      line.update(*played);
      if (options.onLevel) options.onLevel(line);
      lines.push_back(std::move(line));
      continue;
    }
    if (!s.Press("buttonWoodturning")) return fail("no woodturning button");
    s.Wait(0.6f);
    if (!s.Press("offer" + std::to_string(Random::Range(0, 3)))) return fail("no offer card");
    WoodturningLevelHandler* level = nullptr;
    s.Until([&] { return (level = s.scene().FindObjectOfType<WoodturningLevelHandler>()) != nullptr; }, 10);
    if (!level || !level->stepCut || !level->indicatedPattern) return fail("no level");
    Handle<WoodturningLevelHandler> handle(level);
    s.Wait(0.5f);

    // The cut: the free square chisel roughs, the fine round one finishes once
    // owned (bought when the coins allow), else the free round one.
    LatheView lathe;
    lathe.step = [&s](float) { s.Frame(); };
    lathe.takeChisel = [&s, handle](std::string_view id) {
      if (!handle) return false;
      if (!s.Press(std::string(id))) return false;
      s.LetAdvertsFinish();
      return s.Until([&] { return handle && handle->stepCut->currentChisel && handle->stepCut->currentChisel->id == id; },
                     5);
    };
    lathe.camera = level->stepCut->mainCamera;
    lathe.wood = level->woodShapeController;
    lathe.cutStep = level->stepCut;
    lathe.chisels = &GameAssets::Instance().chisels();
    lathe.logWidth = level->woodShapeController ? level->woodShapeController->width : 7.5f;
    AutoTurnPlan plan;
    plan.finishChisel = Owns("rnd_small") || record.money >= 300 ? "rnd_small" : "rnd_big";
    AutoTurner turner(lathe, plan);
    turner.Play(level->indicatedPattern);
    if (!handle || !Advance(s, *level, 0)) return fail("the cut did not end");

    // Sanding: two strokes under the piece.
    s.Wait(0.6f);
    s.Stroke({0.25f, 0.30f}, {0.75f, 0.36f}, 1.0f);
    s.Stroke({0.75f, 0.34f}, {0.25f, 0.38f}, 1.0f);
    if (!Advance(s, *level, 1)) return fail("the sanding did not end");

    // Spray: a colour, then two passes over the piece.
    s.Wait(1.2f);
    s.PressAny<ButtonSelectColor>("WoodturningSprayUI");
    s.LetAdvertsFinish();
    s.Stroke({0.30f, 0.45f}, {0.70f, 0.55f}, 1.2f);
    s.Stroke({0.70f, 0.60f}, {0.30f, 0.65f}, 1.2f);
    if (!Advance(s, *level, 2)) return fail("the spray did not end");

    // Pattern: a pattern and a colour for it.
    s.Wait(0.6f);
    s.PressAny<ButtonSelectPattern>("WoodturningPatternUI");
    s.LetAdvertsFinish();
    s.PressAny<ButtonSelectColor>("WoodturningPatternUI");
    if (!Advance(s, *level, 3)) return fail("the pattern did not end");

    // Decals: one picked, stamped twice.
    s.Wait(0.6f);
    s.PressAny<ButtonSelectDecal>("WoodturningDecalUI");
    s.Tap({0.48f * static_cast<float>(Screen::width), 0.55f * static_cast<float>(Screen::height)});
    s.Tap({0.55f * static_cast<float>(Screen::width), 0.45f * static_cast<float>(Screen::height)});
    s.LetAdvertsFinish();
    if (!s.Press("buttonDone")) return fail("no done on the decals");
    if (!s.Until([&] { return s.Showing("LevelCompletedUI"); }, 10)) return fail("no level-complete screen");
    const float accuracy = level->stepEvaluate ? level->stepEvaluate->accuracy : 0.0f;
    const std::string target = level->indicatedPattern->id;

    // The reward: sometimes tripled by an advert, sometimes the piece kept.
    LevelEnd end;
    if (const std::string why = EndLevel(s, [&] { return !handle; }, true, end); !why.empty()) return fail(why.c_str());
    const bool x3 = end.x3, kept = end.kept;
    const int chest = end.chest;

    nlohmann::ordered_json line{{"level", n},
                                {"mode", "woodturning"},
                                {"target", target},
                                {"accuracy", accuracy},
                                {"coinsBefore", coinsBefore},
                                {"coinsAfter", record.money},
                                {"seconds", s.seconds() - start},
                                {"adverts", record.interstitalImpression + record.rewardedImpression - advertsBefore},
                                {"x3", x3},
                                {"kept", kept},
                                {"dailyBonus", dailyBonus},
                                {"chest", chest}};
    if (options.onLevel) options.onLevel(line);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ws
