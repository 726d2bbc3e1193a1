/*
 * Creates the woodturning level's handler in a scene, then, in a separate call, gives that handler
 * its target piece and reward.
 */
#include "content/turning/TurningLevelFactory.h"

#include "content/meta/ContentLoader.h"
#include "content/turning/WoodturningLevelScene.h"
#include "engine/Log.h"
#include "woodturning/WoodturningLevelHandler.h"

namespace ws {

LevelHandler* TurningLevelFactory::Create(Scene& scene) {
  // The level needs the catalogue and the pictures made behind the loading screen.
  if (ContentLoader* content = ContentLoader::current()) content->Finish();
  return WoodturningLevelScene::Create(scene, assetsDir_, dataDir_);
}

void TurningLevelFactory::SetLevelInput(LevelHandler& handler, std::shared_ptr<const LevelInput> input,
                                        int maxReward) {
  // Both arguments arrive as base types; if either cast fails, the level is left untouched and
  // only an error is logged.
  auto* level = dynamic_cast<WoodturningLevelHandler*>(&handler);
  auto pattern = std::dynamic_pointer_cast<const PatternTemplate>(std::move(input));
  if (!level || !pattern) {
    log::error("woodturning level: the handler or the target is not one this mode made");
    return;
  }
  level->indicatedPattern = std::move(pattern);
  level->maxReward = maxReward;
  // The title call receives only the level, so the pattern is stored first.
  WoodturningLevelScene::ShowTitle(*level);
}

}  // namespace ws
