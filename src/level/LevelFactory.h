#pragma once
// How the game flow gets a mode's level: the mode supplies the maker, so the
// flow does not depend on which handler plays the level.
#include <memory>

#include "level/LevelInput.h"

namespace ws {

class LevelHandler;
class Scene;

class LevelFactory {
 public:
  virtual ~LevelFactory() = default;
  // Builds one level's objects into `scene`, active, the handler not yet
  // initiated; nullptr (logged) when it cannot be built.
  virtual LevelHandler* Create(Scene& scene) = 0;
  // Hands the level its input, between Initiate and StartLevel.
  virtual void SetLevelInput(LevelHandler& handler, std::shared_ptr<const LevelInput> input, int maxReward) = 0;
  // The input of the mode's level `level` (counted from 1) when its menu
  // button plays the next level; empty when the mode chooses otherwise.
  virtual std::shared_ptr<const LevelInput> LevelAt(int /*level*/) const { return nullptr; }
};

}  // namespace ws
