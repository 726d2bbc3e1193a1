#pragma once
// A level of one board paint step on a board already cut: the stencils are
// laid, painted and peeled, and after a short pause the round starts again.
// What `--play carvepaint|laserpaint` opens.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "level/LevelHandler.h"

namespace ws {

class BoardPaintStepBase;
class LevelProperty;

class BoardPaintPlayLevel : public LevelHandler {
 public:
  Handle<BoardPaintStepBase> step;
  std::shared_ptr<const LevelProperty> level;
  // Seconds between the peel's end and the next round.
  float replayDelay = 2.0f;

  void Initiate() override;
  void StartLevel() override;
  void Release() override;

  // Adds the mode, the level's id and the peel's state.
  nlohmann::ordered_json Dump() const override;

 private:
  Routine ReplayWhenDone();
};

}  // namespace ws
