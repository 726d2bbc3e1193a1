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
#include "content/AutoplaySession.h"
#include "content/LevelFrames.h"
#include "content/boardscenes/BoardPaintAutoPlay.h"
#include "content/laser/WoodLaserLevelScene.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/EventSystem.h"
#include "woodlaser/WoodLaserCutStep.h"
#include "woodlaser/WoodLaserSprayStep.h"
#include "woodlaser/WoodLaserCutUIView.h"
#include "woodlaser/WoodLaserLevelHandler.h"

namespace ws {

namespace {

constexpr float kDt = AutoplaySession::kDt;
constexpr int kFinger = 0;
// Where the finger goes down: low on the screen, clear of the buttons.
constexpr Vector2 kFingerAt{0.5f, 0.3f};
// How far past its start the laser goes round, so the loop closes.
constexpr float kOverlap = 0.6f;


// The way the laser is dragged, clip space: from where it stands straight to the
// guide line's nearest point, once round the line, and a little past that point.
std::vector<Vector2> CutPath(const WoodLaserCutStep& cut) {
  std::vector<Vector2> line;
  for (const Vector2& p : cut.guidePoints) line.push_back(p + cut.contact->offset);
  if (line.empty()) return line;
  const Vector2 from = cut.contact->CutterPos();
  size_t nearest = 0;
  for (size_t i = 1; i < line.size(); ++i)
    if (glm::length(line[i] - from) < glm::length(line[nearest] - from)) nearest = i;
  std::vector<Vector2> path{from};
  for (size_t k = 0; k <= line.size(); ++k) path.push_back(line[(nearest + k) % line.size()]);
  // On a little, along the first edge.
  const Vector2 a = line[nearest], b = line[(nearest + 1) % line.size()];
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
  const std::string id = level.levelProperty ? level.levelProperty->id : std::string();
  std::set<const WoodBoardDetachedPiece*> pieces;
  auto countPieces = [&] {
    for (const WoodBoardDetachedPiece* p : scene.FindObjectsOfType<WoodBoardDetachedPiece>()) pieces.insert(p);
  };
  int frames = 0;
  LevelFrames run(level, [&] {
    frame();
    if (++frames % 20 == 0) countPieces();
  });
  auto step = [&run] { run.Step(); };
  auto seconds = [&run] { return run.seconds(); };
  auto until = [&run](const std::function<bool()>& done, float timeout) { return run.Until(done, timeout); };
  auto fail = [&](const char* why) {
    log::error("woodlaser player: level {}: {}", id, why);
    return std::nullopt;
  };
  if (!level.stepCut || !level.levelProperty) return fail("the level has no cut");
  WoodLaserCutStep& cut = *level.stepCut;
  const Vector2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  if (!until([&] { return cut.touchEnabled; }, 30)) return fail("the laser never came in");
  const float cutStart = seconds();
  const std::vector<Vector2> path = CutPath(cut);
  Vector2 finger = kFingerAt * screen;
  Input::FingerDown(kFinger, finger);
  step();
  // Each frame the finger moves as far on the screen as the laser should go:
  // the laser follows the motion, not the finger's place.
  Vector2 target;
  for (float distance = kDragSpeed * kDt; handler && Along(path, distance, target); distance += kDragSpeed * kDt) {
    const Camera& camera = *cut.gameCamera;
    // The finger moves the beam's spot on the board's face.
    const Vector3 face(0, WoodLaserCutStep::kFaceHeight, 0);
    const Vector3 at = cut.contact->cutter->transform().localPosition + face;
    const Vector2 delta = Vector2(camera.WorldToScreenPoint(cut.contact->ClipToWorldSpace(target, 0) + face)) -
                          Vector2(camera.WorldToScreenPoint(at));
    finger += delta;
    Input::FingerMove(kFinger, finger);
    step();
  }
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
  Input::FingerDown(kFinger, rect->center());
  step();
  Input::FingerUp(kFinger, rect->center());
  step();
  if (!handler) return fail("the level went");
  const DestructibleTerrain& wood = *cut.contact->wood;
  const float accuracy = BoardAccuracy::CalculateAccuracy(wood.GetPolygonData(), Vector2(wood.width, wood.height),
                                                          *level.levelProperty);
  if (!until([&] { return cut.isCompleted; }, 15)) return fail("the cut did not end");
  float paintSeconds = 0;
  if (WoodLaserSprayStep* spray = level.stepSpray.Get()) {
    if (!until([&] { return handler->CurrentStep() == spray; }, 15)) return fail("the spray step never began");
    const float paintStart = seconds();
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
  auto create = [](Scene& scene) -> BoardLevelHandler* { return WoodLaserLevelScene::Create(scene); };
  return AutoplaySession::PlayBoardLevels(
      setup, "woodlaser", create,
      [](AutoplaySession& s, BoardLevelHandler& board) -> std::optional<nlohmann::ordered_json> {
        std::optional<nlohmann::ordered_json> played =
            PlayLevel(s.scene(), static_cast<WoodLaserLevelHandler&>(board), [&s] { s.Frame(); });
        if (played)
          for (int i = 0; i < 120; ++i) s.Frame();
        return played;
      });
}

}  // namespace ws
