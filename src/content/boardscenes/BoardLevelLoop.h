#pragma once
// Plays a board mode's levels one after another: when a level is over (all
// its steps done, or left through its last screen), it is cleared and
// destroyed and the next is built.
#include <memory>
#include <string>
#include <vector>

#include "board/LevelProperty.h"
#include "content/boardscenes/BoardLevelScene.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class BoardLevelHandler;

class BoardLevelLoop : public Component {
 public:
  // Seconds a finished level stays on screen, so its pieces lift clear before the next.
  static constexpr float kLingerSeconds = 2.4f;

  // The mode's level builder and its name (for the log).
  BoardLevelScene::Create create = nullptr;
  std::string mode;
  std::vector<std::shared_ptr<const LevelProperty>> levels;
  int levelIndex = 0;

  // Builds the first level; false when there is none.
  bool Begin();
  void Update() override;

 private:
  bool BuildLevel();
  Handle<BoardLevelHandler> level_;
  bool leaving_ = false;
  float lingered_ = 0;
};

}  // namespace ws
