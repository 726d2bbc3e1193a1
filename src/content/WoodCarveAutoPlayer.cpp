#include "content/WoodCarveAutoPlayer.h"

#include <functional>
#include <memory>
#include <optional>

#include "board/BoardAccuracy.h"
#include "board/DestructibleTerrain.h"
#include "content/AutoplaySession.h"
#include "content/LevelFrames.h"
#include "content/boardscenes/BoardPaintAutoPlay.h"
#include "content/carve/WoodCarveCleanPlayer.h"
#include "content/carve/WoodCarveLevelScene.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "geometry/GameUtilsArea.h"
#include "board/LevelProperty.h"
#include "woodcarve/WoodCarveCleanStep.h"
#include "woodcarve/WoodCarveCutStep.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodcarve/WoodCarveLevelHandler.h"

namespace ws {

namespace {

constexpr float kDt = AutoplaySession::kDt;
constexpr int kFinger = 0;
// Where the finger goes down: on the board, clear of the screen's buttons.
constexpr Vector2 kFingerAt{0.5f, 0.45f};

// Twice the board's material, in GameUtils::SumRingAreas' measure.
float MaterialArea(const DestructibleTerrain& board) {
  IntPolygons rings;
  for (const DestructibleBlock& block : board.blocks())
    for (const IntPolygon& polygon : block.polygons()) rings.push_back(polygon);
  return GameUtils::SumRingAreas(rings);
}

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

std::optional<nlohmann::ordered_json> WoodCarveAutoPlayer::PlayLevel(WoodCarveLevelHandler& level,
                                                                    const std::function<void()>& frame) {
  Handle<WoodCarveLevelHandler> handler(&level);
  const std::string id = level.levelProperty ? level.levelProperty->id : std::string();
  LevelFrames run(level, frame);
  auto step = [&run] { run.Step(); };
  auto seconds = [&run] { return run.seconds(); };
  auto until = [&run](const std::function<bool()>& done, float timeout) { return run.Until(done, timeout); };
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
  const DestructibleTerrain& wood = *cut.contact->wood;
  const double target =
      GameUtils::SumRingAreas({BoardAccuracy::TargetPolygon(property, Vector2(wood.width, wood.height))});
  const double kept = MaterialArea(wood);
  float paintSeconds = 0;
  if (WoodCarveSprayStep* spray = level.stepSpray.Get()) {
    if (!until([&] { return handler->CurrentStep() == spray; }, 10)) return fail("the paint step never began");
    const float paintStart = seconds();
    if (!BoardPaintAutoPlay::PlayWoodCarve(*spray, step) || !handler) return fail("the stencil was not peeled");
    paintSeconds = seconds() - paintStart;
    // The evaluation follows; its show goes on until the level is cleared.
    if (!until([&] { return spray->isCompleted; }, 10)) return fail("the paint did not end");
  } else if (!until([&] { return cut.isCompleted; }, 10)) {
    return fail("the cut did not end");
  }
  return nlohmann::ordered_json{{"cleanSeconds", cleanSeconds},
                                {"cutSeconds", cutSeconds},
                                {"paintSeconds", paintSeconds},
                                {"pieces", pieces},
                                {"keptOverTarget", target > 0 ? kept / target : 0.0}};
}

std::vector<nlohmann::ordered_json> WoodCarveAutoPlayer::Run(const AutoplaySetup& setup) {
  auto create = [](Scene& scene) -> BoardLevelHandler* { return WoodCarveLevelScene::Create(scene); };
  return AutoplaySession::PlayBoardLevels(
      setup, "woodcarve", create,
      [](AutoplaySession& s, BoardLevelHandler& board) -> std::optional<nlohmann::ordered_json> {
        auto& level = static_cast<WoodCarveLevelHandler&>(board);
        std::optional<nlohmann::ordered_json> played = PlayLevel(level, [&s] { s.Frame(); });
        if (!played) return std::nullopt;
        WoodCarveCutStep& cut = *level.stepCut;
        // The pieces lift away before the level goes.
        if (!s.Until([&] { return cut.contact->detachedPieces.empty(); }, 5)) {
          log::error("woodcarve player: level {}: the pieces stayed", level.levelProperty->id);
          return std::nullopt;
        }
        for (int i = 0; i < 90; ++i) s.Frame();
        return played;
      });
}

}  // namespace ws
