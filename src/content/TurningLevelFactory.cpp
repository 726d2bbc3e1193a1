/*
 * Creates the woodturning level for the game flow, then gives the created handler its target piece
 * and reward.
 */
#include "content/TurningLevelFactory.h"

#include "content/ContentLoader.h"
#include "content/WoodturningLevelScene.h"
#include "engine/Log.h"
#include "woodturning/WoodturningLevelHandler.h"

namespace ws {

// Finish() comes first because the scene is built from the content it completes; with no loader
// present, the build goes straight ahead.
LevelHandler* TurningLevelFactory::Create(Scene& scene) {
  // The level needs the catalogue and the pictures made behind the loading screen.
  if (ContentLoader* content = ContentLoader::current()) content->Finish();
  return WoodturningLevelScene::Create(scene, assetsDir_, dataDir_);
}

void TurningLevelFactory::SetLevelInput(LevelHandler& handler, std::shared_ptr<const PatternTemplate> indicatedPattern,
                                        int maxReward) {
  // A handler of another type is logged and left untouched, so its level gets neither pattern nor
  // reward.
  auto* level = dynamic_cast<WoodturningLevelHandler*>(&handler);
  if (!level) {
    log::error("woodturning level: the handler is not one this factory made");
    return;
  }
  level->indicatedPattern = std::move(indicatedPattern);
  level->maxReward = maxReward;
  WoodturningLevelScene::ShowTitle(*level);
}

}  // namespace ws
