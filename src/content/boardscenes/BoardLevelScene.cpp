#include "content/boardscenes/BoardLevelScene.h"

#include "board/BoardLevelHandler.h"
#include "engine/Log.h"

namespace ws {

BoardLevelHandler* BoardLevelScene::Build(Scene& scene, Create create, const std::string& mode,
                                          std::shared_ptr<const LevelProperty> level, int maxReward) {
  if (!level) {
    log::error("the {} level cannot open: no board level", mode);
    return nullptr;
  }
  BoardLevelHandler* handler = create(scene);
  if (!handler) return nullptr;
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
    if (!level) return {};
    return {std::move(level)};
  }
  return LevelProperty::LoadFolder(assetsDir + "/levels/" + mode);
}

}  // namespace ws
