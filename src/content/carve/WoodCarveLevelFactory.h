#pragma once
// The woodcarve level the game flow plays: the board levels of
// assets/levels/woodcarve in name order, repeating, or one outside level file.
#include <memory>
#include <string>
#include <vector>

#include "board/LevelProperty.h"
#include "level/LevelFactory.h"
#include "menu/LevelCollection.h"

namespace ws {

class WoodCarveLevelFactory final : public LevelFactory {
 public:
  // `levelPath` empty: the shipped levels.
  WoodCarveLevelFactory(std::string assetsDir, std::string levelPath)
      : assetsDir_(std::move(assetsDir)), levelPath_(std::move(levelPath)) {}

  LevelHandler* Create(Scene& scene) override;
  // `input` is the board level (a LevelProperty).
  void SetLevelInput(LevelHandler& handler, std::shared_ptr<const LevelInput> input, int maxReward) override;
  // Level `level` (from 1) of the list, which repeats.
  std::shared_ptr<const LevelInput> LevelAt(int level) const override;

 private:
  std::string assetsDir_;
  std::string levelPath_;
  // Read on first use.
  mutable LevelCollection levels_;
  mutable bool loaded_ = false;
};

}  // namespace ws
