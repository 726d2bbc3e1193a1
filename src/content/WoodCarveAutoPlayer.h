#pragma once
// The built-in player of woodcarve levels: level after level on the board
// stage, it puts a finger down on the board (through Input, as a finger does)
// once the router has come in and holds it until the router has gone round.
// One JSON object a level: level, id, frames, cleanSeconds, cutSeconds,
// pieces (let go by the cut) and keptOverTarget (the board's material after
// the cut over the target's area).
#include <vector>
#include <nlohmann/json.hpp>

#include "content/GameModes.h"

namespace ws {

class WoodCarveAutoPlayer {
 public:
  // Stops early (logged) when a level cannot be built or does not answer.
  static std::vector<nlohmann::ordered_json> Run(const AutoplaySetup& setup);
};

}  // namespace ws
