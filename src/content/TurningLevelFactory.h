#pragma once
// The woodturning level the game flow plays: the whole level (cut, sanding,
// spray, pattern, decal, evaluation) in the workshop, one piece a level.
#include "menu/WoodturningLevelFactory.h"

#include <string>

namespace ws {

class TurningLevelFactory final : public WoodturningLevelFactory {
 public:
  TurningLevelFactory(std::string assetsDir, std::string dataDir)
      : assetsDir_(std::move(assetsDir)), dataDir_(std::move(dataDir)) {}

  LevelHandler* Create(Scene& scene) override;
  void SetLevelInput(LevelHandler& handler, std::shared_ptr<const PatternTemplate> indicatedPattern,
                     int maxReward) override;

 private:
  std::string assetsDir_;
  std::string dataDir_;
};

}  // namespace ws
