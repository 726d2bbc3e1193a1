#include "app/GameHost.h"

#include <cstdio>

#include "app/RunRecorder.h"
#include "content/GameModes.h"
#include "content/GameScene.h"
#include "content/meta/MenuScene.h"
#include "content/meta/MessageScene.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PopupUI.h"
#include "engine/ui/ScreenRegistry.h"
#include "level/LevelHandler.h"
#include "platform/DataFolder.h"
#include "platform/DesktopBrowser.h"
#include "platform/DesktopHaptics.h"
#include "platform/OpenALAudioBackend.h"
#include "platform/SqliteStoredSettings.h"
#include "platform/SystemClock.h"
#include "progress/OptionSetting.h"
#include "progress/SerializeEventHandler.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"
#include "services/LocalReviewService.h"
#include "services/Notice.h"
#include "services/ProcessState.h"
#include "services/RemoteConfigController.h"
#include "util/Background.h"

#ifndef WOODSHOP_ASSETS_DIR
#define WOODSHOP_ASSETS_DIR "assets"
#endif
#ifndef WOODSHOP_VERSION
#define WOODSHOP_VERSION "0"
#endif

namespace ws {

namespace {

// The notice while saves fail; the run goes on and every later save tries again.
constexpr const char* kCannotSaveNotice = "PROGRESS CANNOT BE SAVED";

}  // namespace

std::string GameHost::FolderInUseLine(const std::string& folder) {
  return "the data folder " + folder + " is in use by another copy of the game; close that one first";
}

GameHost::GameHost(AppOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() {
  scene_.reset();
  Haptics::SetCurrent(nullptr);
  ReviewService::SetCurrent(nullptr);
  Browser::SetCurrent(nullptr);
  AudioSystem::Instance().SetBackend(nullptr);
  StoredSettings::SetCurrent(nullptr);
}

bool GameHost::Start() {
  if (options_.dataDir.empty()) options_.dataDir = DataFolder::DefaultPath();
  if (!DataFolder::Ensure(options_.dataDir)) return false;
  // Two copies on one folder would each save over the other's progress.
  folderLock_ = DataFolderLock::Take(options_.dataDir);
  if (folderLock_.state() == DataFolderLock::State::Unlocked)
    log::warn("the data folder {} cannot be locked; another copy of the game on it would go unnoticed",
              options_.dataDir);

  // Scripts, fixed-frame runs and captures step 1/60 s a frame whatever the
  // wall clock does, so their clock moves with the frames too; a recorded
  // window keeps each frame's length, and its replay steps the same.
  if (options_.headless || !options_.scriptPath.empty() || !options_.screenshotPath.empty() || options_.frames ||
      !options_.recordPath.empty() || !options_.replayPath.empty()) {
    auto manual = std::make_unique<ManualClock>(options_.now.value_or(SystemClock::LocalNow()));
    manual_ = manual.get();
    clock_ = std::move(manual);
  } else {
    clock_ = std::make_unique<SystemClock>(options_.now);
  }
  if (folderLock_.inUse()) {
    refused_ = true;
    std::fprintf(stderr, "woodshop: %s\n", FolderInUseLine(options_.dataDir).c_str());
    if (options_.headless) return false;
    scene_ = std::make_unique<Scene>(*clock_);
    MessageScene::Build(*scene_, "WOODSHOP IS ALREADY OPEN", "The data folder " + options_.dataDir +
                                                                 " is in use by another copy of the game. Close that "
                                                                 "one first, then start again.");
    return true;
  }
  // The window shows the loading screen before the settings are read and the game
  // is built, which takes longer than opening the window did. Gone before the
  // game's scene, which takes over as the active one.
  if (coverPresenter_ && options_.play.empty()) {
    Scene cover(*clock_);
    MenuScene::BuildCover(cover);
    coverPresenter_();
  }
  ProcessState::Reset(options_.seed.value_or(ProcessState::kDefaultSeed));

  settings_ = SqliteStoredSettings::OpenOrUnsaved(options_.dataDir + "/" + SqliteStoredSettings::kFileName);
  settings_->onSaveFailed = [] { Notice::Show(kCannotSaveNotice); };
  StoredSettings::SetCurrent(settings_.get());
  UserData::SetClock(clock_.get());

  auto haptics = std::make_unique<DesktopHaptics>();
  haptics->Initialize();
  haptics_ = std::move(haptics);
  Haptics::SetCurrent(haptics_.get());
  review_ = std::make_unique<LocalReviewService>(
      LocalReviewService::ParseMode(options_.review).value_or(LocalReviewService::Mode::Succeed));
  ReviewService::SetCurrent(review_.get());
  // Only a window someone plays in hands addresses to the system.
  const bool interactive =
      !options_.headless && options_.scriptPath.empty() && options_.screenshotPath.empty() && !options_.frames;
  browser_ = std::make_unique<DesktopBrowser>(interactive);
  Browser::SetCurrent(browser_.get());

  scene_ = std::make_unique<Scene>(*clock_);
  // Silent (with one log line) when no sound device opens. Opening one takes as
  // long as a frame, and the first frame plays no sound: it opens meanwhile.
  if (!options_.headless) soundDevice_ = Background::Start([] { return OpenALAudioBackend::Open(); });
  GameScene::Build(*scene_, {.dataDir = options_.dataDir,
                             .assetsDir = WOODSHOP_ASSETS_DIR,
                             .remoteConfigPath = options_.remoteConfigPath,
                             .analyticsUnavailable = options_.analyticsUnavailable,
                             .adsMode = options_.ads,
                             .headless = options_.headless,
                             .clockedFrames = manual_ != nullptr,
                             .launch = options_.play.empty(),
                             .appVersion = WOODSHOP_VERSION});
  // Told at once: nothing of this run will be kept.
  if (!settings_->hasFile()) Notice::Show(kCannotSaveNotice);
  if (const GameMode* mode = GameModes::Find(options_.play))
    if (!mode->build(*scene_,
                     {.assetsDir = WOODSHOP_ASSETS_DIR, .targetPath = options_.targetPath, .dataDir = options_.dataDir}))
      log::error("the mode {} could not open", mode->name);
  log::info("Woodshop started: data in {}, {}", options_.dataDir, options_.headless ? "headless" : "windowed");
  return true;
}

void GameHost::Frame(float dt) {
  // Once the first frame has been shown, the sound device takes over when it is open
  // (the sources move to it).
  if (framesStepped_ > 0 && Background::Ready(soundDevice_))
    if (auto al = soundDevice_.get()) AudioSystem::Instance().SetBackend(std::move(al));
  ++framesStepped_;
  FrameDriver::Step(*scene_, manual_, dt);
  if (presenter_) presenter_();
}

void GameHost::Pause(bool paused) {
  // A replay takes its pauses from the recording, not from the window's focus.
  if (!options_.replayPath.empty()) return;
  if (recorder_) recorder_->NotePause(paused);
  if (scene_) scene_->SendApplicationPause(paused);
}

void GameHost::FocusLost() {
  if (!scene_) return;
  if (auto* saver = scene_->FindObjectOfType<SerializeEventHandler>(true)) saver->SaveData();
}

void GameHost::Back() {
  if (!scene_) return;
  const auto showing = scene_->System<ScreenRegistry>().Showing();
  for (auto it = showing.rbegin(); it != showing.rend(); ++it)
    if (auto* popup = dynamic_cast<PopupUI*>(*it)) {
      popup->Hide();
      return;
    }
}

void GameHost::Scroll(Vector2 screen, Vector2 delta) {
  if (EventSystem* events = EventSystem::current()) events->Scroll(screen, delta);
}

void GameHost::Quit() {
  if (quit_ || !scene_) return;
  quit_ = true;
  if (recorder_) recorder_->NoteQuit();
  scene_->SendApplicationQuit();
  // The quit's save was the last chance: what it could not write is lost.
  progressLost_ = settings_ && settings_->pendingCount() > 0;
  if (progressLost_)
    std::fprintf(stderr, "woodshop: this run's progress could not be saved to %s (see the log above)\n",
                 options_.dataDir.c_str());
}

nlohmann::ordered_json GameHost::DumpState() const {
  nlohmann::ordered_json d;
  // The record as it is stored: its own compact JSON, keys in declaration order.
  if (UserData::current)
    d["userData"] = nlohmann::ordered_json::parse(UserData::current->ToJson(), nullptr, false);
  else
    d["userData"] = nullptr;
  d["settings"] = {{"music", OptionSetting::musicEnabled},
                   {"sound", OptionSetting::soundEnabled},
                   {"vibrate", OptionSetting::vibrateEnabled}};
  d["remoteConfig"] = nlohmann::ordered_json::parse(RemoteConfigController::DumpValues().dump());
  d["ads"] = nlohmann::ordered_json::parse(AdsUtility::Dump().dump());
  d["screens"] = nlohmann::ordered_json::array();
  d["screenState"] = nlohmann::ordered_json::object();
  d["texts"] = nlohmann::ordered_json::object();
  if (scene_) {
    const ScreenRegistry& screens = scene_->System<ScreenRegistry>();
    d["screens"] = screens.ShowingNames();
    d["screenState"] = screens.DumpStates();
    d["texts"] = screens.DumpTexts();
  }
  // The level playing now: modes and the game flow make and destroy them as they go.
  const LevelHandler* level = scene_ ? scene_->FindObjectOfType<LevelHandler>() : nullptr;
  d["level"] = level ? level->Dump() : nlohmann::ordered_json(nullptr);
  d["time"] = {{"frameCount", Time::frameCount},
               {"time", Time::time},
               {"realtime", Time::realtimeSinceStartup},
               {"now", clock_ ? clock_->Now().ToInvariantString() : ""}};
  d["screen"] = {Screen::width, Screen::height};
  return d;
}

}  // namespace ws
