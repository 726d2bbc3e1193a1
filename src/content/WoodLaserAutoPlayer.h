#pragma once
// The built-in player of woodlaser levels: level after level on the board stage,
// once the laser has come in it puts a finger down and drags it (through Input, as
// a finger does, so the speed window and the snapping apply) to take the laser onto
// the guide line and once round it, then taps the finish button, and sprays and
// peels every layer (BoardPaintAutoPlay). One JSON object a level: level, id,
// frames, cutSeconds, paintSeconds, pieces (let go by the cut) and accuracy (the
// board's score against its outline).
#include <functional>
#include <optional>
#include <vector>
#include <nlohmann/json.hpp>

#include "content/GameModes.h"

namespace ws {

class Scene;
class WoodLaserLevelHandler;

class WoodLaserAutoPlayer {
 public:
  // Board units a second the player drags the laser: well inside its speed window.
  static constexpr float kDragSpeed = 9;

  // One started level from its cut to the last layer peeled, the show
  // beginning (the menu's player and this one both play levels so); `frame`
  // steps one frame of 1/60 s of `scene`. The level's cutSeconds,
  // paintSeconds, pieces and accuracy; none (logged) when a step did not answer.
  static std::optional<nlohmann::ordered_json> PlayLevel(Scene& scene, WoodLaserLevelHandler& level,
                                                         const std::function<void()>& frame);

  // Stops early (logged) when a level cannot be built or does not answer.
  static std::vector<nlohmann::ordered_json> Run(const AutoplaySetup& setup);
};

}  // namespace ws
