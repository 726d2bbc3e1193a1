#pragma once
// A board paint step on its own: a cut board lying on the workbench under a
// camera rig, the paint step of either board mode on a level file, and a
// level that replays it. The board modes' own scenes add the same steps
// through BoardPaintBuilder.
#include <string>

namespace ws {

class BoardPaintPlayLevel;
class Scene;

struct BoardPaintPlayConfig {
  std::string assetsDir;
  // A level file to paint; empty: the mode's first shipped level.
  std::string levelPath;
  // The woodlaser step (the player sprays) rather than the woodcarve one.
  bool woodlaser = false;
};

class BoardPaintPlayScene {
 public:
  // nullptr (logged) when no level can be read.
  static BoardPaintPlayLevel* Build(Scene& scene, const BoardPaintPlayConfig& config);
};

}  // namespace ws
