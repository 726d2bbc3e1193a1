#include "content/WoodCarveAutoPlayer.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "board/DestructibleTerrain.h"
#include "content/GameScene.h"
#include "content/BoardPaintAutoPlay.h"
#include "content/WoodCarveCleanPlayer.h"
#include "content/WoodCarveLevelScene.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "geometry/PolygonExtension.h"
#include "platform/ScratchFolder.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"
#include "woodcarve/WoodCarveCleanStep.h"
#include "woodcarve/WoodCarveCutStep.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodcarve/WoodCarveLevelHandler.h"

namespace ws {

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFinger = 0;
// Where the finger goes down: on the board, clear of the screen's buttons.
constexpr Vector2 kFingerAt{0.5f, 0.45f};

double RingArea(std::span<const Vector2> ring) {
  double sum = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
  }
  return sum / 2;
}

double MaterialArea(const DestructibleTerrain& board) {
  double sum = 0;
  std::vector<Vector2> ring;
  for (const DestructibleBlock& block : board.blocks())
    for (const IntPolygon& polygon : block.polygons()) {
      ring.clear();
      for (IntPoint p : polygon) ring.push_back(PolygonExtension::ToVector2(p));
      sum += RingArea(ring);
    }
  return sum;
}

// The game's services and record in one scene, without the menu, stepped frame by frame.
class Session {
 public:
  explicit Session(const AutoplaySetup& o)
      : folder_(o.dataDir.empty() ? ScratchFolder::Create("autoplay") : nullptr),
        dataDir_(folder_ ? folder_->path() : o.dataDir),
        clock_(o.now.value_or(ManualClock().Now())) {
    if (dataDir_.empty()) return;
    ProcessState::Reset(o.seed.value_or(1));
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
                               .launch = false,
                               .appVersion = "autoplay"});
  }
  ~Session() {
    if (scene_) scene_->SendApplicationQuit();
    scene_.reset();
    UserData::SetClock(nullptr);
    StoredSettings::SetCurrent(nullptr);
  }
  bool ready() const { return scene_ != nullptr; }
  Scene& scene() { return *scene_; }
  int frames() const { return frames_; }
  float seconds() const { return static_cast<float>(frames_) * kDt; }

  void Frame() {
    FrameDriver::Step(*scene_, &clock_, kDt);
    ++frames_;
  }
  bool Until(const std::function<bool()>& done, float timeout) {
    for (float t = 0; t < timeout; t += kDt) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

 private:
  std::unique_ptr<ScratchFolder> folder_;
  std::string dataDir_;
  ManualClock clock_;
  MemoryStoredSettings memory_;
  std::unique_ptr<Scene> scene_;
  int frames_ = 0;
};

}  // namespace

Vector2 WoodCarveAutoPlayer::FingerOnTheBoard() {
  return kFingerAt * Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

float WoodCarveAutoPlayer::HoldUntilRound(WoodCarveCutStep& cut, Vector2 finger, const std::function<void()>& frame) {
  for (int i = 0; i < 600 && !cut.touchEnabled; ++i) frame();
  if (!cut.touchEnabled) return -1;
  Input::FingerDown(kFinger, finger);
  // A path of a few hundred units takes about a minute.
  int held = 0;
  for (; held < 36000 && !cut.currentPath.isCompleted; ++held) frame();
  Input::FingerUp(kFinger, finger);
  frame();
  return cut.currentPath.isCompleted ? static_cast<float>(held) * kDt : -1;
}

std::vector<nlohmann::ordered_json> WoodCarveAutoPlayer::Run(const AutoplaySetup& setup) {
  std::vector<nlohmann::ordered_json> lines;
  const auto levels = WoodCarveLevelScene::Levels(setup.assetsDir, setup.targetPath);
  if (levels.empty()) {
    log::error("woodcarve player: no level to play");
    return lines;
  }
  Session s(setup);
  if (!s.ready()) return lines;
  const Vector2 finger = FingerOnTheBoard();
  for (int n = 1; n <= setup.levels; ++n) {
    const auto& level = levels[static_cast<size_t>((n - 1) % static_cast<int>(levels.size()))];
    WoodCarveLevelHandler* built = WoodCarveLevelScene::Build(s.scene(), level);
    if (!built || !built->stepCut) {
      log::error("woodcarve player: level {} ({}) could not be built", n, level->id);
      break;
    }
    Handle<WoodCarveLevelHandler> handler(built);
    WoodCarveCutStep& cut = *handler->stepCut;
    const int startFrame = s.frames();
    auto fail = [&](const char* why) {
      log::error("woodcarve player: level {} ({}): {}", n, level->id, why);
      return lines;
    };
    float cleanSeconds = 0;
    if (handler->stepClean) {
      const std::optional<float> sanded = WoodCarveCleanPlayer::Play(*handler->stepClean, [&] { s.Frame(); }, kDt);
      if (!sanded) return fail("the board was not sanded clean");
      cleanSeconds = *sanded;
    }
    const float cutSeconds = HoldUntilRound(cut, finger, [&] { s.Frame(); });
    if (cutSeconds < 0) return fail("the router did not get round");
    const size_t pieces = cut.contact->detachedPieces.size();
    const double target = std::abs(RingArea(level->points)) * std::pow(level->TargetScale(), 2);
    const double kept = MaterialArea(*cut.contact->wood);
    float paintSeconds = 0;
    if (WoodCarveSprayStep* spray = handler->stepSpray.Get()) {
      if (!s.Until([&] { return handler->CurrentStep() == spray; }, 10)) return fail("the paint step never began");
      const float paintStart = s.seconds();
      if (!BoardPaintAutoPlay::PlayWoodCarve(*spray, [&s] { s.Frame(); })) return fail("the stencil was not peeled");
      paintSeconds = s.seconds() - paintStart;
      // The evaluation follows; its show goes on until the level is cleared.
      if (!s.Until([&] { return spray->isCompleted; }, 10)) return fail("the paint did not end");
    } else if (!s.Until([&] { return cut.isCompleted; }, 10)) {
      return fail("the cut did not end");
    }
    // The pieces lift away before the level goes.
    if (!s.Until([&] { return cut.contact->detachedPieces.empty(); }, 5)) return fail("the pieces stayed");
    for (int i = 0; i < 90; ++i) s.Frame();
    nlohmann::ordered_json line{{"level", n},
                                {"id", level->id},
                                {"frames", s.frames() - startFrame},
                                {"cleanSeconds", cleanSeconds},
                                {"cutSeconds", cutSeconds},
                                {"paintSeconds", paintSeconds},
                                {"pieces", pieces},
                                {"keptOverTarget", target > 0 ? kept / target : 0.0}};
    handler->ClearLevel();
    s.scene().Destroy(handler->sceneObject());
    s.Frame();
    if (setup.onLevel) setup.onLevel(line);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ws
