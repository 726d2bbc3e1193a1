#include "content/TurningLevelFactory.h"

#include "content/ContentLoader.h"
#include "content/TurningPlayLevel.h"
#include "content/TurningPlayScene.h"
#include "engine/Log.h"

namespace ws {

LevelHandler* TurningLevelFactory::Create(Scene& scene) {
  // The lathe needs the catalogue and the pictures made behind the loading screen.
  if (ContentLoader* content = ContentLoader::current()) content->Finish();
  return TurningPlayScene::Build(scene, {.assetsDir = assetsDir_, .startNow = false});
}

void TurningLevelFactory::SetLevelInput(LevelHandler& handler, std::shared_ptr<const PatternTemplate> indicatedPattern,
                                        int maxReward) {
  auto* level = dynamic_cast<TurningPlayLevel*>(&handler);
  if (!level) {
    log::error("woodturning level: the handler is not one this factory made");
    return;
  }
  level->indicatedPattern = std::move(indicatedPattern);
  level->maxReward = maxReward;
}

}  // namespace ws
