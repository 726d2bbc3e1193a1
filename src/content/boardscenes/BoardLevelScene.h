#pragma once
// What the board modes' level scenes share: the levels a run plays, a built
// level started on one of them, and the board of a level built without its
// cut (the paint alone: `--play carvepaint|laserpaint`).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/LevelProperty.h"

namespace ws {

class BoardLevelHandler;
class Scene;
struct BoardStage;

class BoardLevelScene {
 public:
  // A mode's builder of one level's objects, the handler not yet initiated.
  using Create = BoardLevelHandler* (*)(Scene& scene);

  // Create, Initiate, the level, StartLevel: a level playing `level`; nullptr
  // (logged, naming `mode`) without a level or when it cannot be built.
  static BoardLevelHandler* Build(Scene& scene, Create create, const std::string& mode,
                                  std::shared_ptr<const LevelProperty> level, int maxReward);
  // The levels a run plays: the file `levelPath` alone when given (none if it is
  // refused), else the shipped ones of assets/levels/<mode> in name order.
  static std::vector<std::shared_ptr<const LevelProperty>> Levels(const std::string& assetsDir,
                                                                 const std::string& mode,
                                                                 const std::string& levelPath);
  // For a level built without its cut: lays the board and the camera rig where
  // the cut steps lay them, and gives the level's `layBoard`, which cuts the
  // board to the level's outline and carries off what that lets go.
  static std::function<void(const LevelProperty&)> CutToOutline(Scene& scene, BoardStage& stage);
};

}  // namespace ws
