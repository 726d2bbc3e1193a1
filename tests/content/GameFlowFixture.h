#pragma once
// The game from launch, headless, on a manual clock (GameFlowTest), and a mode
// that exists only in the tests (ScratchLevel, ScratchFactory).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <unistd.h>
#include <memory>
#include <vector>

#include "content/meta/ContentLoader.h"
#include "content/art/GameAssets.h"
#include "content/GameModes.h"
#include "content/GameScene.h"
#include "woodturning/WoodturningCollection.h"
#include "woodturning/WoodturningLevelHandler.h"
#include "economy/RatePopup.h"
#include "economy/SettingView.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Material.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/ui/Button.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScreenRegistry.h"
#include "level/LevelFactory.h"
#include "menu/GameFlow.h"
#include "menu/LoadingView.h"
#include "menu/MenuRestRate.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "progress/WoodturningProductData.h"
#include "menu/WoodturningOfferView.h"
#include "services/AdsUtility.h"
#include "services/ProcessState.h"

namespace ws::test {

constexpr float kDt = 1.0f / 60.0f;

// The game from launch, headless, on a manual clock: the scene the program
// builds, launched again on the same stored settings as a player would.
class GameFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { dataDir = std::filesystem::temp_directory_path() / ("ws_flow_" + std::to_string(::getpid())); }
  void TearDown() override {
    Close();
    std::filesystem::remove_all(dataDir);
  }

  void Launch(const std::string& ads = "normal", std::vector<PlayableMode> modes = {}) {
    Close();
    ProcessState::Reset();
    Screen::SetSize(540, 1170);
    StoredSettings::SetCurrent(&settings);
    UserData::SetClock(&clock);
    scene = std::make_unique<Scene>(clock);
    GameScene::Build(*scene, {.dataDir = dataDir.string(),
                              .assetsDir = WOODSHOP_ASSETS_DIR,
                              .adsMode = ads,
                              .headless = true,
                              .launch = true,
                              .modes = std::move(modes)});
    flow = GameFlow::current();
    ASSERT_NE(flow, nullptr);
    loading = flow->loadingView.Get();
  }
  // The quit path saves the record, as the app does.
  void Close() {
    if (!scene) return;
    scene->SendApplicationQuit();
    scene.reset();
    ProcessState::Reset();
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) FrameDriver::Step(*scene, &clock, kDt);
  }
  // Game seconds until the loading screen closes, or -1.
  float RunUntilLoadingCloses(float limit = 20) {
    for (float t = 0; t < limit; t += kDt) {
      if (!loading->IsShowing()) return t;
      FrameDriver::Step(*scene, &clock, kDt);
    }
    return -1;
  }
  float SecondsUntil(const std::function<bool()>& condition, float limit) {
    for (float t = 0; t < limit; t += kDt) {
      if (condition()) return t;
      FrameDriver::Step(*scene, &clock, kDt);
    }
    return -1;
  }
  // Plays a common offer to its end: the fade, the level, its end, back to the menu.
  void PlayOffer(int index) {
    flow->SelectOffer(index);
    Run(0.5f);
    auto* level = dynamic_cast<WoodturningLevelHandler*>(flow->levelHandler.Get());
    ASSERT_NE(level, nullptr);
    level->NextLevel();  // as the level-complete screen leaves it
    ASSERT_GE(SecondsUntil([this] { return !flow->levelHandler; }, 10), 0);
  }
  UserData& record() { return *UserData::current; }
  // A finger's tap on the centre of a visible element of the showing screens, as a script's press.
  bool Tap(const char* name) {
    SceneObject* o = ScreenRegistry::Active()->FindOnScreen(name);
    EventSystem* events = EventSystem::current();
    const auto r = o && events ? events->ScreenRectOf(*o) : std::nullopt;
    if (!r) return false;
    Input::FingerDown(0, r->center());
    Run(kDt);
    Input::FingerUp(0, r->center());
    Run(kDt);
    return true;
  }

  std::filesystem::path dataDir;
  MemoryStoredSettings settings;
  ManualClock clock{DateTime::FromCivil(2026, 3, 2, 10, 0, 0)};
  std::unique_ptr<Scene> scene;
  GameFlow* flow = nullptr;
  LoadingView* loading = nullptr;
};

// A mode that exists only here: a level of no steps that pays its reward when
// told to, as an evaluation's screen would.
struct ScratchInput : LevelInput {};

class ScratchLevel : public LevelHandler {
 public:
  int maxReward = 0;
  std::shared_ptr<const LevelInput> input;
  // The evaluation and its screen: the end event, the coins, the player's continue.
  void Finish() {
    OnEvalute.Invoke();
    UserData::current->AddMoney(maxReward);
    OnCoinsLanded.Invoke();
    UserData::Save();
    OnNextLevel.Invoke();
  }
};

class ScratchFactory final : public LevelFactory {
 public:
  LevelHandler* Create(Scene& scene) override { return &scene.CreateObject("ScratchLevel").AddComponent<ScratchLevel>(); }
  void SetLevelInput(LevelHandler& handler, std::shared_ptr<const LevelInput> input, int maxReward) override {
    auto& level = dynamic_cast<ScratchLevel&>(handler);
    level.input = std::move(input);
    level.maxReward = maxReward;
  }
  std::shared_ptr<const LevelInput> LevelAt(int level) const override {
    askedFor.push_back(level);
    auto input = std::make_shared<ScratchInput>();
    input->id = "scratch_" + std::to_string(level);
    return input;
  }
  mutable std::vector<int> askedFor;
};

}  // namespace ws::test
