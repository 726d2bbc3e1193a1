/*
 * Plays wood carving levels without a person and reports how each went. Run opens a Session, which
 * sets up the game's services around a headless scene, then builds, plays and removes one level
 * after another. PlayLevel drives a single level through sanding, cutting and painting by calling
 * a frame function it is given, so it does not depend on Session. Each phase waits with a time
 * limit, and a failure is logged and ends the run with the levels finished so far. Time is counted
 * in fixed frames of 1/60 second, not by the wall clock.
 */
#include "content/WoodCarveAutoPlayer.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "board/DestructibleTerrain.h"
#include "content/GameScene.h"
#include "content/boardscenes/BoardPaintAutoPlay.h"
#include "content/carve/WoodCarveCleanPlayer.h"
#include "content/carve/WoodCarveLevelScene.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "geometry/PolygonExtension.h"
#include "board/LevelProperty.h"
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

// Signed area by the shoelace formula: positive for a counterclockwise ring, negative for a
// clockwise one, 0 for an empty one. The unit square taken counterclockwise sums to 2 and gives 1.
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
      // The sign is kept on purpose: a hole wound against its outline takes its area away from the
      // total.
      sum += RingArea(ring);
    }
  return sum;
}

// The game's services and record in one scene, without the menu, stepped frame by frame.
class Session {
 public:
  // A scratch folder is made only when no data folder was given. The initialisers depend on the
  // member order, as dataDir_ reads folder_.
  explicit Session(const AutoplaySetup& o)
      : folder_(o.dataDir.empty() ? ScratchFolder::Create("autoplay") : nullptr),
        dataDir_(folder_ ? folder_->path() : o.dataDir),
        clock_(o.now.value_or(ManualClock().Now())) {
    // With no folder to write to, the scene stays null and ready() reports false.
    if (dataDir_.empty()) return;
    ProcessState::Reset(o.seed.value_or(1));
    Screen::SetSize(540, 1170);
    // Settings and clock are installed before the scene is built, so the services made by
    // GameScene::Build find them in place.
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
    // The quit message goes out while the scene still exists. The scene is then destroyed before
    // the clock and settings are withdrawn, because it was built on both of them.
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
    // Asks once more, so a condition met by the very last frame still counts.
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
  // On the session's 540 x 1170 screen this is the point (270, 526.5).
  return kFingerAt * Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

float WoodCarveAutoPlayer::HoldUntilRound(WoodCarveCutStep& cut, Vector2 finger, const std::function<void()>& frame) {
  // Waits up to 600 frames, 10 seconds, for the step to accept touches; a finger put down before
  // that could go unnoticed.
  for (int i = 0; i < 600 && !cut.touchEnabled; ++i) frame();
  if (!cut.touchEnabled) return -1;
  Input::FingerDown(kFinger, finger);
  // A path of a few hundred units takes about a minute.
  int held = 0;
  for (; held < 36000 && !cut.currentPath.isCompleted; ++held) frame();
  // Lifted on a timeout too, so no finger stays down for whatever runs next; the extra frame lets
  // the game see the release.
  Input::FingerUp(kFinger, finger);
  frame();
  return cut.currentPath.isCompleted ? static_cast<float>(held) * kDt : -1;
}

std::optional<nlohmann::ordered_json> WoodCarveAutoPlayer::PlayLevel(WoodCarveLevelHandler& level,
                                                                    const std::function<void()>& frame) {
  // Running frames can destroy the level, so the handle is tested after each long phase before the
  // level is used again.
  Handle<WoodCarveLevelHandler> handler(&level);
  const std::string id = level.levelProperty ? level.levelProperty->id : std::string();
  int frames = 0;
  auto step = [&] {
    frame();
    ++frames;
  };
  auto seconds = [&] { return static_cast<float>(frames) * kDt; };
  // Like Session::Until, but it also gives up as soon as the level is gone, and true means the
  // level still exists.
  auto until = [&](const std::function<bool()>& done, float timeout) {
    for (float t = 0; t < timeout; t += kDt) {
      if (!handler) return false;
      if (done()) return true;
      step();
    }
    return handler && done();
  };
  // Logs the reason and returns an empty result, so each failed check can leave PlayLevel in one
  // statement.
  auto fail = [&](const char* why) {
    log::error("woodcarve player: level {}: {}", id, why);
    return std::nullopt;
  };
  if (!level.stepCut || !level.levelProperty) return fail("the level has no cut");
  WoodCarveCutStep& cut = *level.stepCut;
  float cleanSeconds = 0;
  if (level.stepClean) {
    const std::optional<float> sanded = WoodCarveCleanPlayer::Play(*level.stepClean, step, kDt);
    if (!sanded) return fail("the board was not sanded clean");
    cleanSeconds = *sanded;
  }
  if (!handler) return fail("the level went");
  const float cutSeconds = HoldUntilRound(cut, FingerOnTheBoard(), step);
  if (cutSeconds < 0 || !handler) return fail("the router did not get round");
  const size_t pieces = cut.contact->detachedPieces.size();
  const LevelProperty& property = *level.levelProperty;
  // Area grows with the square of the scale: a target drawn at scale 2 covers four times the area
  // of its points. The absolute value makes the ring's direction irrelevant.
  const double target = std::abs(RingArea(property.points)) * std::pow(property.TargetScale(), 2);
  const double kept = MaterialArea(*cut.contact->wood);
  float paintSeconds = 0;
  if (WoodCarveSprayStep* spray = level.stepSpray.Get()) {
    // The paint step starts only after the cut has ended, so up to 10 seconds are allowed for the
    // change, and paintSeconds is counted from there.
    if (!until([&] { return handler->CurrentStep() == spray; }, 10)) return fail("the paint step never began");
    const float paintStart = seconds();
    if (!BoardPaintAutoPlay::PlayWoodCarve(*spray, step) || !handler) return fail("the stencil was not peeled");
    paintSeconds = seconds() - paintStart;
    // The evaluation follows; its show goes on until the level is cleared.
    if (!until([&] { return spray->isCompleted; }, 10)) return fail("the paint did not end");
  } else if (!until([&] { return cut.isCompleted; }, 10)) {
    return fail("the cut did not end");
  }
  // A keptOverTarget of 1 means the remaining wood has exactly the target's area, more means wood
  // was left over; a target without area reports 0.
  return nlohmann::ordered_json{{"cleanSeconds", cleanSeconds},
                                {"cutSeconds", cutSeconds},
                                {"paintSeconds", paintSeconds},
                                {"pieces", pieces},
                                {"keptOverTarget", target > 0 ? kept / target : 0.0}};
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
  for (int n = 1; n <= setup.levels; ++n) {
    // Starts over when the levels run out: with three levels, n = 4 gives index 3 % 3 = 0, the
    // first one again.
    const auto& level = levels[static_cast<size_t>((n - 1) % static_cast<int>(levels.size()))];
    WoodCarveLevelHandler* built = WoodCarveLevelScene::Build(s.scene(), level);
    if (!built || !built->stepCut) {
      log::error("woodcarve player: level {} ({}) could not be built", n, level->id);
      break;
    }
    Handle<WoodCarveLevelHandler> handler(built);
    const int startFrame = s.frames();
    std::optional<nlohmann::ordered_json> played = PlayLevel(*handler, [&s] { s.Frame(); });
    if (!played) return lines;
    WoodCarveCutStep& cut = *handler->stepCut;
    // The pieces lift away before the level goes.
    if (!s.Until([&] { return cut.contact->detachedPieces.empty(); }, 5)) {
      log::error("woodcarve player: level {} ({}): the pieces stayed", n, level->id);
      return lines;
    }
    // Another 90 frames, 1.5 seconds, before the level is taken down; they count towards "frames"
    // as well.
    for (int i = 0; i < 90; ++i) s.Frame();
    nlohmann::ordered_json line{{"level", n}, {"id", level->id}, {"frames", s.frames() - startFrame}};
    line.update(*played);
    // The level clears itself before its object is destroyed, and one more frame runs before the
    // next level is built in the same scene.
    handler->ClearLevel();
    s.scene().Destroy(handler->sceneObject());
    s.Frame();
    // The callback gets the line before it is moved into the list.
    if (setup.onLevel) setup.onLevel(line);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ws
