#pragma once
// The woodturning level the game flow plays: the whole level (cut, sanding,
// spray, pattern, decal, evaluation) in the workshop, one piece a level.
#include <string>

#include "level/LevelFactory.h"

namespace ws {

class TurningLevelFactory final : public LevelFactory {
 public:
  TurningLevelFactory(std::string assetsDir, std::string dataDir)
      : assetsDir_(std::move(assetsDir)), dataDir_(std::move(dataDir)) {}

  LevelHandler* Create(Scene& scene) override;
  // `input` is the target piece (a PatternTemplate).
  void SetLevelInput(LevelHandler& handler, std::shared_ptr<const LevelInput> input, int maxReward) override;

 private:
  std::string assetsDir_;
  std::string dataDir_;
};

}  // namespace ws
