/*
 * Starts a board level on given data, finds the levels a run plays, and prepares the board for a
 * level that skips its cut. CutToOutline works in two stages: it places the board and camera rig
 * at once, then returns a function that does the cutting when a level is passed to it.
 */
#include "content/boardscenes/BoardLevelScene.h"

#include "board/BoardAccuracy.h"
#include "board/BoardLevelHandler.h"
#include "board/BoardToolContact.h"
#include "board/DestructibleTerrain.h"
#include "board/WoodBoardDetachedPiece.h"
#include "content/boardscenes/BoardStage.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "level/CameraPivot.h"
#include "woodcarve/WoodCarveCutStep.h"

namespace ws {

BoardLevelHandler* BoardLevelScene::Build(Scene& scene, Create create, const std::string& mode,
                                          std::shared_ptr<const LevelProperty> level, int maxReward) {
  if (!level) {
    log::error("the {} level cannot open: no board level", mode);
    return nullptr;
  }
  BoardLevelHandler* handler = create(scene);
  if (!handler) return nullptr;
  // StartLevel comes last, after the handler is initiated and has its level and reward to start
  // from.
  handler->Initiate();
  handler->levelProperty = std::move(level);
  handler->maxReward = maxReward;
  handler->StartLevel();
  return handler;
}

std::vector<std::shared_ptr<const LevelProperty>> BoardLevelScene::Levels(const std::string& assetsDir,
                                                                         const std::string& mode,
                                                                         const std::string& levelPath) {
  if (!levelPath.empty()) {
    auto level = LevelProperty::Load(levelPath);
    // A refused file gives an empty list, with no fall back to the shipped levels.
    if (!level) return {};
    return {std::move(level)};
  }
  return LevelProperty::LoadFolder(assetsDir + "/levels/" + mode);
}

std::function<void(const LevelProperty&)> BoardLevelScene::CutToOutline(Scene& scene, BoardStage& stage) {
  // Without a board or a camera rig the returned function is empty, so it must be tested before it
  // is called.
  if (!stage.wood || !stage.cameraPivot) return {};
  Transform& board = stage.wood->transform();
  board.localPosition = WoodCarveCutStep::kBoardPosition;
  board.SetLocalEulerAngles(WoodCarveCutStep::kBoardEuler);
  stage.cameraPivot->transform().localPosition = WoodCarveCutStep::kCameraRigPosition;
  auto& contact = stage.root->AddComponent<BoardToolContact>();
  contact.wood = stage.wood;
  contact.cutter = stage.cutter;
  // The function may be kept longer than the contact lives, so it holds a handle and does nothing
  // once that is empty. The scene is a plain pointer and must outlive the calls.
  Handle<BoardToolContact> h(&contact);
  Scene* s = &scene;
  return [h, s](const LevelProperty& level) {
    if (!h || !h->wood) return;
    // Cells times cell size gives the board's extent, the scale the outline is made at.
    const DestructibleTerrain& wood = *h->wood;
    const Vector2 size = Vector2(static_cast<float>(wood.resolutionX), static_cast<float>(wood.resolutionY)) *
                         wood.blockSize;
    const IntPolygon outline = BoardAccuracy::TargetPolygon(level, size);
    h->Initialize(&outline);
    // Clearing the list after destroying the pieces leaves no dead handles for later readers.
    for (const Handle<WoodBoardDetachedPiece>& piece : h->detachedPieces)
      if (piece) s->Destroy(piece->sceneObject());
    h->detachedPieces.clear();
  };
}

}  // namespace ws
