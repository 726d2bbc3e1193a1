/*
 * Opens a board with its shape already cut out, so painting starts with no cutting step before it.
 * Build reads the level first, since its points give the cut outline and its data goes on to both
 * the paint step and the handler. The board is posed and cut before the paint step is added, and
 * the handler gets its step before it is initiated and started. The handler is a component on the
 * stage's root, so the returned pointer lasts no longer than that object.
 */
#include "content/boardscenes/BoardPaintPlayScene.h"

#include "board/BoardToolContact.h"
#include "board/DestructibleTerrain.h"
#include "board/LevelProperty.h"
#include "board/WoodBoardDetachedPiece.h"
#include "content/boardscenes/BoardPaintBuilder.h"
#include "content/boardscenes/BoardPaintPlayLevel.h"
#include "content/boardscenes/BoardStage.h"
#include "content/art/GameAssets.h"
#include "economy/UiKit.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "geometry/PolygonExtension.h"
#include "level/CameraPivot.h"
#include "woodcarve/WoodCarveCutStep.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodlaser/WoodLaserSprayStep.h"

namespace ws {

namespace {

// A path that fails to load only logs a warning and falls through to the mode's folder; null comes
// back only when that folder yields no level either.
std::shared_ptr<const LevelProperty> FirstLevel(const BoardPaintPlayConfig& config) {
  if (!config.levelPath.empty()) {
    if (auto level = LevelProperty::Load(config.levelPath)) return level;
    log::warn("the level {} cannot be used; a shipped one is painted instead", config.levelPath);
  }
  const auto levels =
      LevelProperty::LoadFolder(config.assetsDir + "/levels/" + (config.woodlaser ? "woodlaser" : "woodcarve"));
  return levels.empty() ? nullptr : levels.front();
}

// The level's outline in the board's clip space (its corner at the origin).
IntPolygon Outline(const LevelProperty& level, const DestructibleTerrain& wood) {
  // Half the board's size in units: the stage's 10 blocks of 3 give (15, 15), so a level point at
  // (0, 0) lands in the board's middle.
  const Vector2 middle = 0.5f * Vector2(static_cast<float>(wood.resolutionX), static_cast<float>(wood.resolutionY)) *
                         wood.blockSize;
  IntPolygon ring;
  for (const Vector2& p : level.points) ring.push_back(PolygonExtension::ToVector2i(p * level.TargetScale() + middle));
  return ring;
}

}  // namespace

BoardPaintPlayLevel* BoardPaintPlayScene::Build(Scene& scene, const BoardPaintPlayConfig& config) {
  std::shared_ptr<const LevelProperty> level = FirstLevel(config);
  if (!level) {
    log::error("the board paint step cannot open: no level can be read");
    return nullptr;
  }
  BoardStage stage = BoardStage::Build(scene, GameAssets::Instance(), "BoardPaintLevel");
  Transform& r = stage.root->transform();
  // The board lies as the cut steps lay it, cut to the level's shape, the rest gone.
  Transform& board = stage.wood->transform();
  board.localPosition = WoodCarveCutStep::kBoardPosition;
  board.SetLocalEulerAngles(WoodCarveCutStep::kBoardEuler);
  stage.cameraPivot->transform().localPosition = WoodCarveCutStep::kCameraRigPosition;
  auto& contact = stage.root->AddComponent<BoardToolContact>();
  contact.wood = stage.wood;
  contact.cutter = stage.cutter;
  const IntPolygon outline = Outline(*level, *stage.wood);
  // The board and cutter are set before this call, which cuts to the outline; the pieces it lets
  // go are destroyed below.
  contact.Initialize(&outline);
  // What the cut let go has been carried off.
  for (const Handle<WoodBoardDetachedPiece>& piece : contact.detachedPieces)
    if (piece) scene.Destroy(piece->sceneObject());
  contact.detachedPieces.clear();
  SceneObject& ui = UiKit::MakeRect(scene, *stage.safeArea, "BoardPaintUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(ui).StretchToParent();

  const BoardPaintParts parts{.scene = scene,
                              .levelRoot = r,
                              .ui = ui.transform(),
                              .camera = stage.camera.Get(),
                              .cameraPivot = stage.cameraPivot.Get(),
                              .woodSurfaceMaterial = stage.surfaceMaterial,
                              .level = level};
  // The two builders return different step types, so both are cast to the shared base to give the
  // conditional one type.
  BoardPaintStepBase* step = config.woodlaser
                                 ? static_cast<BoardPaintStepBase*>(&BoardPaintBuilder::AddWoodLaserSpray(parts))
                                 : static_cast<BoardPaintStepBase*>(&BoardPaintBuilder::AddWoodCarveSpray(parts));
  auto& handler = stage.root->AddComponent<BoardPaintPlayLevel>();
  handler.canvases.push_back(stage.canvas);
  handler.step = step;
  handler.level = level;
  handler.Initiate();
  handler.StartLevel();
  return &handler;
}

}  // namespace ws
