#pragma once
// How the game flow gets a woodturning level: the scene supplies the maker,
// so the flow does not depend on which handler plays the level.
#include <memory>

#include "woodturning/PatternTemplate.h"

namespace ws {

class LevelHandler;
class Scene;

class WoodturningLevelFactory {
 public:
  virtual ~WoodturningLevelFactory() = default;
  // Builds one level's objects into `scene`, active, the handler not yet
  // initiated; nullptr (logged) when it cannot be built.
  virtual LevelHandler* Create(Scene& scene) = 0;
  // Hands the level its input, between Initiate and StartLevel.
  virtual void SetLevelInput(LevelHandler& handler, std::shared_ptr<const PatternTemplate> indicatedPattern,
                             int maxReward) = 0;
};

}  // namespace ws
