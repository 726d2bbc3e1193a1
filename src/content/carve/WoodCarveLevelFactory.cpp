/*
 * Connects the game flow to the woodcarve level: it has the level's objects built, hands the
 * handler its board and reward, and reads the list of boards the first time one is asked for.
 */
#include "content/carve/WoodCarveLevelFactory.h"

#include "content/meta/ContentLoader.h"
#include "content/carve/WoodCarveLevelScene.h"
#include "engine/Log.h"
#include "woodcarve/WoodCarveLevelHandler.h"

namespace ws {

LevelHandler* WoodCarveLevelFactory::Create(Scene& scene) {
  // The level needs the catalogue and the pictures made behind the loading screen.
  if (ContentLoader* content = ContentLoader::current()) content->Finish();
  return WoodCarveLevelScene::Create(scene);
}

void WoodCarveLevelFactory::SetLevelInput(LevelHandler& handler, std::shared_ptr<const LevelInput> input,
                                          int maxReward) {
  // Both casts give null for a foreign type, and then neither the board nor the reward is set.
  auto* level = dynamic_cast<WoodCarveLevelHandler*>(&handler);
  auto board = std::dynamic_pointer_cast<const LevelProperty>(std::move(input));
  if (!level || !board) {
    log::error("woodcarve level: the handler or the board level is not one this mode made");
    return;
  }
  level->levelProperty = std::move(board);
  level->maxReward = maxReward;
}

std::shared_ptr<const LevelInput> WoodCarveLevelFactory::LevelAt(int level) const {
  if (!loaded_) {
    for (auto& board : WoodCarveLevelScene::Levels(assetsDir_, levelPath_))
      levels_.levelTemplates.entries.push_back(std::move(board));
    // Set even when no board was found, so an empty list is not read again.
    loaded_ = true;
  }
  // Levels count from 1 and the list from 0: level 1 asks for index 0.
  return levels_.GetLevelAtIndex(level - 1);
}

}  // namespace ws
