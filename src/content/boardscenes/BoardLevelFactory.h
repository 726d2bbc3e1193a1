#pragma once
// A board mode's level as the game flow plays it: the board levels of
// assets/levels/<mode> in name order, repeating, or one outside level file.
#include <memory>
#include <string>

#include "board/LevelProperty.h"
#include "content/boardscenes/BoardLevelScene.h"
#include "level/LevelFactory.h"
#include "menu/LevelCollection.h"

namespace ws {

class BoardLevelFactory final : public LevelFactory {
 public:
  // `create` builds the mode's level objects; `levelPath` empty: the shipped levels.
  BoardLevelFactory(BoardLevelScene::Create create, std::string mode, std::string assetsDir, std::string levelPath)
      : create_(create), mode_(std::move(mode)), assetsDir_(std::move(assetsDir)), levelPath_(std::move(levelPath)) {}

  LevelHandler* Create(Scene& scene) override;
  // `input` is the board level (a LevelProperty).
  void SetLevelInput(LevelHandler& handler, std::shared_ptr<const LevelInput> input, int maxReward) override;
  // Level `level` (from 1) of the list, which repeats.
  std::shared_ptr<const LevelInput> LevelAt(int level) const override;

 private:
  BoardLevelScene::Create create_;
  std::string mode_;
  std::string assetsDir_;
  std::string levelPath_;
  // Read on first use.
  mutable LevelCollection levels_;
  mutable bool loaded_ = false;
};

}  // namespace ws
