#pragma once
// Plays a board mode's levels one after another (a LevelLoop): a level is
// over when all its steps are done, or left through its last screen.
#include <memory>
#include <string>
#include <vector>

#include "board/LevelProperty.h"
#include "content/boardscenes/BoardLevelScene.h"
#include "level/LevelLoop.h"

namespace ws {

class BoardLevelLoop : public LevelLoop {
 public:
  // Seconds a finished level stays on screen, so its pieces lift clear before the next.
  static constexpr float kLingerSeconds = 2.4f;

  // The mode's level builder and its name (for the log).
  BoardLevelScene::Create create = nullptr;
  std::string mode;
  std::vector<std::shared_ptr<const LevelProperty>> levels;

 protected:
  LevelHandler* Build(int index) override;
  // A level whose steps are all done lingers, then leaves.
  void WhilePlaying(LevelHandler& level) override;

 private:
  float lingered_ = 0;
};

}  // namespace ws
