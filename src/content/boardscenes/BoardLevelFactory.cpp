/*
 * Serves a board mode to the game flow: Create makes the level objects, LevelAt picks a level's
 * data, and SetLevelInput puts that data on the handler.
 */
#include "content/boardscenes/BoardLevelFactory.h"

#include "board/BoardLevelHandler.h"
#include "content/meta/ContentLoader.h"
#include "engine/Log.h"

namespace ws {

LevelHandler* BoardLevelFactory::Create(Scene& scene) {
  // The level needs the catalogue and the pictures made behind the loading screen.
  if (ContentLoader* content = ContentLoader::current()) content->Finish();
  return create_(scene);
}

void BoardLevelFactory::SetLevelInput(LevelHandler& handler, std::shared_ptr<const LevelInput> input, int maxReward) {
  auto* level = dynamic_cast<BoardLevelHandler*>(&handler);
  auto board = std::dynamic_pointer_cast<const LevelProperty>(std::move(input));
  // Both casts must succeed before anything is written, so a mismatch leaves the handler as it
  // was.
  if (!level || !board) {
    log::error("{} level: the handler or the board level is not one this mode made", mode_);
    return;
  }
  level->levelProperty = std::move(board);
  level->maxReward = maxReward;
}

std::shared_ptr<const LevelInput> BoardLevelFactory::LevelAt(int level) const {
  // The flag is set even when no levels were found, so the reading happens once per factory.
  if (!loaded_) {
    for (auto& board : BoardLevelScene::Levels(assetsDir_, mode_, levelPath_))
      levels_.levelTemplates.entries.push_back(std::move(board));
    loaded_ = true;
  }
  // Levels count from 1 and the collection from 0.
  return levels_.GetLevelAtIndex(level - 1);
}

}  // namespace ws
