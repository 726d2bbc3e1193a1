#pragma once
// The clean part of the woodcarve built-in player: it sands the board as a
// player would, with one finger through the game's input: along every row of
// check points and back, dabs at any it missed, then a tap on finish.
#include <functional>
#include <optional>

namespace ws {

class WoodCarveCleanStep;

class WoodCarveCleanPlayer {
 public:
  // `frame` runs one game frame of `dt` seconds. The game seconds from the
  // first touch until the step completes; none (logged) when it would not.
  static std::optional<float> Play(WoodCarveCleanStep& step, const std::function<void()>& frame, float dt);
};

}  // namespace ws
