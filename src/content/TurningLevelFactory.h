#pragma once
// The woodturning level the game flow plays today: the playable lathe with
// its cut step, one piece a level.
#include "menu/WoodturningLevelFactory.h"

#include <string>

namespace ws {

class TurningLevelFactory final : public WoodturningLevelFactory {
 public:
  explicit TurningLevelFactory(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

  LevelHandler* Create(Scene& scene) override;
  void SetLevelInput(LevelHandler& handler, std::shared_ptr<const PatternTemplate> indicatedPattern,
                     int maxReward) override;

 private:
  std::string assetsDir_;
};

}  // namespace ws
