#pragma once
// The built-in player of woodcarve levels: level after level on the board
// stage, it sands every check point off the dust (WoodCarveCleanPlayer) and
// finishes, then puts a finger down on the board (through Input, as a finger
// does) once the router has come in and holds it until the router has gone round,
// then paints and peels (BoardPaintAutoPlay). One JSON object a level: level, id,
// frames, cleanSeconds, cutSeconds, paintSeconds, pieces (let go by the cut) and
// keptOverTarget (the board's material after the cut over the target's area).
#include <functional>
#include <optional>
#include <vector>
#include <nlohmann/json.hpp>

#include "content/GameModes.h"
#include "engine/Math.h"

namespace ws {

class WoodCarveCutStep;
class WoodCarveLevelHandler;

class WoodCarveAutoPlayer {
 public:
  // Where its finger goes down (pixels): on the board, clear of the screen's buttons.
  static Vector2 FingerOnTheBoard();
  // The player's cut: waits for the router to come in, puts a finger down at
  // `finger` (pixels) and holds it until the router is round, then lifts it;
  // `frame` steps one frame. The seconds the finger was down, or a negative
  // number when the router never came in or never got round.
  static float HoldUntilRound(WoodCarveCutStep& cut, Vector2 finger, const std::function<void()>& frame);
  // One started level from its sanding to the end of its paint, the show
  // beginning (the menu's player and this one both play levels so); `frame`
  // steps one frame of 1/60 s. The level's cleanSeconds, cutSeconds,
  // paintSeconds, pieces and keptOverTarget; none (logged) when a step did not answer.
  static std::optional<nlohmann::ordered_json> PlayLevel(WoodCarveLevelHandler& level,
                                                         const std::function<void()>& frame);

  // Stops early (logged) when a level cannot be built or does not answer.
  static std::vector<nlohmann::ordered_json> Run(const AutoplaySetup& setup);
};

}  // namespace ws
