/*
 * Ties the woodlaser mode to the general level flow: it makes the handler, gives it a board and a
 * reward, and finds boards by level number in a list read on first use.
 */
#include "content/laser/WoodLaserLevelFactory.h"

#include "content/meta/ContentLoader.h"
#include "content/laser/WoodLaserLevelScene.h"
#include "engine/Log.h"
#include "woodlaser/WoodLaserLevelHandler.h"

namespace ws {

LevelHandler* WoodLaserLevelFactory::Create(Scene& scene) {
  // The level needs the catalogue and the pictures made behind the loading screen.
  if (ContentLoader* content = ContentLoader::current()) content->Finish();
  return WoodLaserLevelScene::Create(scene);
}

void WoodLaserLevelFactory::SetLevelInput(LevelHandler& handler, std::shared_ptr<const LevelInput> input,
                                          int maxReward) {
  auto* level = dynamic_cast<WoodLaserLevelHandler*>(&handler);
  auto board = std::dynamic_pointer_cast<const LevelProperty>(std::move(input));
  // Both casts are checked before anything is written, so a refused input leaves the handler as it
  // was.
  if (!level || !board) {
    log::error("woodlaser level: the handler or the board level is not one this mode made");
    return;
  }
  level->levelProperty = std::move(board);
  level->maxReward = maxReward;
}

std::shared_ptr<const LevelInput> WoodLaserLevelFactory::LevelAt(int level) const {
  // Filled once, even from a const call; an empty result also counts as loaded and is not read
  // again.
  if (!loaded_) {
    for (auto& board : WoodLaserLevelScene::Levels(assetsDir_, levelPath_))
      levels_.levelTemplates.entries.push_back(std::move(board));
    loaded_ = true;
  }
  // Levels count from 1, entries from 0: level 1 is entry 0.
  return levels_.GetLevelAtIndex(level - 1);
}

}  // namespace ws
