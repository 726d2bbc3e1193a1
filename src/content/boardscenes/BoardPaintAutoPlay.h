#pragma once
// The paint part of the board modes' built-in players, through the same
// touches a finger makes: in woodcarve it waits for the colours and peels the
// paper from its corner; in woodlaser it sprays every layer in strokes over
// the stencil's open part, presses the finish button, and peels the last
// layer itself (the earlier ones peel by themselves).
#include <functional>

namespace ws {

class BoardPaintStepBase;
class WoodCarveSprayStep;
class WoodLaserSprayStep;

class BoardPaintAutoPlay {
 public:
  // One frame of the game; touches fed before it are read in it.
  using Frame = std::function<void()>;

  // False (logged) when the step has not ended within `seconds` of frames.
  static bool PlayWoodCarve(WoodCarveSprayStep& step, const Frame& frame, float seconds = 60);
  static bool PlayWoodLaser(WoodLaserSprayStep& step, const Frame& frame, float seconds = 300);

  // Drags the paper's corner across the sheet until the automatic peel has
  // taken over; false when the peel never started or never took over.
  static bool Peel(BoardPaintStepBase& step, const Frame& frame);
};

}  // namespace ws
