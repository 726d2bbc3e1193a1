/*
 * Plays laser levels by driving the game's own input, so a level is cut through the same touch
 * handling a finger would use. Run builds a Session with its own clock, screen size and settings,
 * then builds, plays and tears down one level after another in that single scene. PlayLevel knows
 * nothing of the Session: it advances time only through the callback it is given, and the cut, the
 * finish tap and the painting must follow in that order. The level may disappear during a frame,
 * so a handle to it is checked again after stepping, before the level is used.
 */
#include "content/WoodLaserAutoPlayer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "board/BoardAccuracy.h"
#include "board/BoardToolContact.h"
#include "board/DestructibleTerrain.h"
#include "board/TerrainCutter.h"
#include "board/WoodBoardDetachedPiece.h"
#include "content/GameScene.h"
#include "content/boardscenes/BoardPaintAutoPlay.h"
#include "content/laser/WoodLaserLevelScene.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/EventSystem.h"
#include "platform/ScratchFolder.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"
#include "woodlaser/WoodLaserCutStep.h"
#include "woodlaser/WoodLaserSprayStep.h"
#include "woodlaser/WoodLaserCutUIView.h"
#include "woodlaser/WoodLaserLevelHandler.h"

namespace ws {

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFinger = 0;
// Where the finger goes down: low on the screen, clear of the buttons.
constexpr Vector2 kFingerAt{0.5f, 0.3f};
// How far past its start the laser goes round, so the loop closes.
constexpr float kOverlap = 0.6f;

// The game's services and record in one scene, without the menu, stepped frame by frame.
class Session {
 public:
  // Without a data folder a scratch one is made. If that gives no path, the constructor returns
  // before building the scene and ready() stays false. The initialisers rely on folder_ being
  // declared before dataDir_.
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
  // The quit goes out while the clock and settings are still installed, and the scene is gone
  // before they are taken away. Both globals can point at members of this object, so they must be
  // cleared before it dies.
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
  // The timeout is game time, counted in frames. The condition is tested before each frame and
  // once more after the last, so one that already holds costs no frame.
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

// The way the laser is dragged, clip space: from where it stands straight to the
// guide line's nearest point, once round the line, and a little past that point.
std::vector<Vector2> CutPath(const WoodLaserCutStep& cut) {
  std::vector<Vector2> line;
  // Shifted by the contact's offset, so the points can be compared with CutterPos below.
  for (const Vector2& p : cut.guidePoints) line.push_back(p + cut.contact->offset);
  if (line.empty()) return line;
  const Vector2 from = cut.contact->CutterPos();
  size_t nearest = 0;
  for (size_t i = 1; i < line.size(); ++i)
    if (glm::length(line[i] - from) < glm::length(line[nearest] - from)) nearest = i;
  std::vector<Vector2> path{from};
  // The count runs one past the size, so the nearest point comes both first and last: with four
  // points and the nearest at 2, the order is 2, 3, 0, 1, 2.
  for (size_t k = 0; k <= line.size(); ++k) path.push_back(line[(nearest + k) % line.size()]);
  // On a little, along the first edge.
  const Vector2 a = line[nearest], b = line[(nearest + 1) % line.size()];
  // The overlap stops at the far end of the first edge: an edge 2 long is followed for 0.3 of its
  // length, one 0.4 long to its end. An edge of no length is skipped, as it would divide by zero.
  if (glm::length(b - a) > 0) path.push_back(a + (b - a) * std::min(1.0f, kOverlap / glm::length(b - a)));
  return path;
}

// The point `distance` along `path`, and whether the path goes that far.
bool Along(const std::vector<Vector2>& path, float distance, Vector2& out) {
  for (size_t i = 1; i < path.size(); ++i) {
    const float length = glm::length(path[i] - path[i - 1]);
    if (distance <= length) {
      out = path[i - 1] + (path[i] - path[i - 1]) * (length > 0 ? distance / length : 0.0f);
      return true;
    }
    distance -= length;
  }
  out = path.back();
  return false;
}

}  // namespace

std::optional<nlohmann::ordered_json> WoodLaserAutoPlayer::PlayLevel(Scene& scene, WoodLaserLevelHandler& level,
                                                                    const std::function<void()>& frame) {
  Handle<WoodLaserLevelHandler> handler(&level);
  // Copied now, so a failure can still be logged with the id after the level has gone.
  const std::string id = level.levelProperty ? level.levelProperty->id : std::string();
  // A set, because the same piece is met in many samples and must count once. A piece seen in one
  // sample stays counted even if it is gone by the next.
  std::set<const WoodBoardDetachedPiece*> pieces;
  int frames = 0;
  auto countPieces = [&] {
    for (const WoodBoardDetachedPiece* p : scene.FindObjectsOfType<WoodBoardDetachedPiece>()) pieces.insert(p);
  };
  auto step = [&] {
    frame();
    // Sampled three times a second of game time rather than each frame.
    if (++frames % 20 == 0) countPieces();
  };
  auto seconds = [&] { return static_cast<float>(frames) * kDt; };
  // Gives up as soon as the level is gone, and checks the handle before calling `done`, so
  // conditions may use the level's steps freely.
  auto until = [&](const std::function<bool()>& done, float timeout) {
    for (float t = 0; t < timeout; t += kDt) {
      if (!handler) return false;
      if (done()) return true;
      step();
    }
    return handler && done();
  };
  auto fail = [&](const char* why) {
    log::error("woodlaser player: level {}: {}", id, why);
    return std::nullopt;
  };
  if (!level.stepCut || !level.levelProperty) return fail("the level has no cut");
  WoodLaserCutStep& cut = *level.stepCut;
  const Vector2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  if (!until([&] { return cut.touchEnabled; }, 30)) return fail("the laser never came in");
  const float cutStart = seconds();
  // Taken only after the laser has come in, since the path starts from where the cutter stands.
  const std::vector<Vector2> path = CutPath(cut);
  Vector2 finger = kFingerAt * screen;
  Input::FingerDown(kFinger, finger);
  step();
  // Each frame the finger moves as far on the screen as the laser should go:
  // the laser follows the motion, not the finger's place.
  Vector2 target;
  // Each frame asks for 9/60 = 0.15 units more. The loop ends at the first distance beyond the
  // path, leaving a last stretch shorter than 0.15 undragged.
  for (float distance = kDragSpeed * kDt; handler && Along(path, distance, target); distance += kDragSpeed * kDt) {
    const Camera& camera = *cut.gameCamera;
    const Vector3 at = cut.contact->cutter->transform().localPosition;
    // Measured from where the cutter really is, not from the previous target, so any lag or
    // snapping is made up in the next frame's motion.
    const Vector2 delta = Vector2(camera.WorldToScreenPoint(cut.contact->ClipToWorldSpace(target, 0))) -
                          Vector2(camera.WorldToScreenPoint(at));
    finger += delta;
    Input::FingerMove(kFinger, finger);
    step();
  }
  // Lifted before the handle is checked, so a level that went during the drag does not leave the
  // finger down.
  Input::FingerUp(kFinger, finger);
  step();
  countPieces();
  if (!handler) return fail("the level went");
  const float cutSeconds = seconds() - cutStart;
  if (!cut.cutView || !cut.cutView->FinishButtonEnabled()) return fail("the finish button never showed");
  // Tap the finish button where it shows.
  EventSystem* events = EventSystem::current();
  const auto rect = events && cut.cutView->finishButton ? events->ScreenRectOf(*cut.cutView->finishButton)
                                                        : std::nullopt;
  if (!rect) return fail("the finish button is not on the screen");
  // Press and release each get a frame of their own.
  Input::FingerDown(kFinger, rect->center());
  step();
  Input::FingerUp(kFinger, rect->center());
  step();
  if (!handler) return fail("the level went");
  // Scored from the wood's polygons as the cut left them, before the waits below let the level
  // move on.
  const DestructibleTerrain& wood = *cut.contact->wood;
  const float accuracy = BoardAccuracy::CalculateAccuracy(wood.GetPolygonData(), Vector2(wood.width, wood.height),
                                                          *level.levelProperty);
  if (!until([&] { return cut.isCompleted; }, 15)) return fail("the cut did not end");
  float paintSeconds = 0;
  // A level without a spray step still counts as played, with paintSeconds 0.
  if (WoodLaserSprayStep* spray = level.stepSpray.Get()) {
    if (!until([&] { return handler->CurrentStep() == spray; }, 15)) return fail("the spray step never began");
    const float paintStart = seconds();
    // Given `step` rather than `frame`, so painting frames enter the timing and the piece samples
    // too.
    if (!BoardPaintAutoPlay::PlayWoodLaser(*spray, step) || !handler)
      return fail("the stencils were not all sprayed and peeled");
    paintSeconds = seconds() - paintStart;
  }
  countPieces();
  return nlohmann::ordered_json{{"cutSeconds", cutSeconds},
                                {"paintSeconds", paintSeconds},
                                {"pieces", pieces.size()},
                                {"accuracy", accuracy}};
}

std::vector<nlohmann::ordered_json> WoodLaserAutoPlayer::Run(const AutoplaySetup& setup) {
  std::vector<nlohmann::ordered_json> lines;
  const auto levels = WoodLaserLevelScene::Levels(setup.assetsDir, setup.targetPath);
  if (levels.empty()) {
    log::error("woodlaser player: no level to play");
    return lines;
  }
  Session s(setup);
  if (!s.ready()) return lines;
  for (int n = 1; n <= setup.levels; ++n) {
    // Wraps round when more levels are asked for than exist: with three, the fourth played is the
    // first again.
    const auto& level = levels[static_cast<size_t>((n - 1) % static_cast<int>(levels.size()))];
    WoodLaserLevelHandler* built = WoodLaserLevelScene::Build(s.scene(), level);
    if (!built || !built->stepCut) {
      log::error("woodlaser player: level {} ({}) could not be built", n, level->id);
      break;
    }
    Handle<WoodLaserLevelHandler> handler(built);
    const int startFrame = s.frames();
    std::optional<nlohmann::ordered_json> played = PlayLevel(s.scene(), *handler, [&s] { s.Frame(); });
    // The levels already finished are still returned.
    if (!played) return lines;
    // Two more seconds of game time, included in the line's frames but not in cutSeconds or
    // paintSeconds.
    for (int i = 0; i < 120; ++i) s.Frame();
    nlohmann::ordered_json line{{"level", n}, {"id", level->id}, {"frames", s.frames() - startFrame}};
    line.update(*played);
    // The level may have gone by itself in those two seconds; otherwise it is cleared and its
    // object destroyed here, with a frame run before the next one is built.
    if (handler) {
      handler->ClearLevel();
      s.scene().Destroy(handler->sceneObject());
    }
    s.Frame();
    lines.push_back(line);
    // As each level ends, so a run cut short still shows the levels it finished.
    if (setup.onLevel) setup.onLevel(lines.back());
  }
  return lines;
}

}  // namespace ws
