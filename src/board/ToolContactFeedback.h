#pragma once
// What the two board cut steps give back while their tool meets the board, and how
// they let the pieces cut off go: the one place where the router of the carve step
// and the laser differ. The steps read their row; BoardToolContact runs it.
#include <cstdint>

namespace ws {

struct ToolContactFeedback {
  enum class Chips {
    BurstPerAdvance,  // chipsPerUnit a unit the tool was asked to advance, while touching
    WhileTouching,    // the chips system plays while touching, stops when not
  };
  enum class Haptic {
    RepeatingPattern,  // a continuous buzz, cancelled patternHoldSeconds after the last cutting stroke
    Pulse,             // one turning-normal pulse per cutting stroke, no closer than its interval
  };
  enum class Lift {
    AtStepEnd,  // every piece at once when the step ends
    AtRelease,  // each as soon as the board lets it go
  };
  enum class LiftDirection {
    SceneMinusX,    // along the scene's -x
    AwayFromOrigin, // outward from the scene origin through the piece's centre
  };

  Chips chips;
  // Particles per board unit of advance asked of the tool (BurstPerAdvance).
  float chipsPerUnit;
  // Height of the chips above the scene floor, scene units.
  float chipsHeight;
  // Share of the turn toward the stroke's back direction the chips make per second (the router's).
  float chipsTurnRate;
  Haptic haptic;
  // Seconds the buzz outlives the last cutting stroke (RepeatingPattern).
  float patternHoldSeconds;
  Lift lift;
  LiftDirection liftDirection;

  // Both: a piece waits liftDelay seconds, then rises liftHeight and travels
  // liftTravel along its direction over liftSeconds, shaped by the lift curves.
  static constexpr float kLiftDelay = 0.3f;
  static constexpr float kLiftSeconds = 1.4f;
  static constexpr float kLiftTravel = 60;
  static constexpr float kLiftHeight = 15;
  // Wait, on, off, on, off (milliseconds), repeated from the start.
  static constexpr int64_t kVibratePattern[5] = {0, 1, 1, 1, 1};

  static const ToolContactFeedback kWoodCarve;
  static const ToolContactFeedback kWoodLaser;
};

inline constexpr ToolContactFeedback ToolContactFeedback::kWoodCarve{
    .chips = Chips::BurstPerAdvance,
    .chipsPerUnit = 16,
    .chipsHeight = 3,
    .chipsTurnRate = 20,
    .haptic = Haptic::RepeatingPattern,
    .patternHoldSeconds = 0.05f,
    .lift = Lift::AtStepEnd,
    .liftDirection = LiftDirection::SceneMinusX,
};

inline constexpr ToolContactFeedback ToolContactFeedback::kWoodLaser{
    .chips = Chips::WhileTouching,
    .chipsPerUnit = 0,
    .chipsHeight = 3,
    .chipsTurnRate = 0,
    .haptic = Haptic::Pulse,
    .patternHoldSeconds = 0,
    .lift = Lift::AtRelease,
    .liftDirection = LiftDirection::AwayFromOrigin,
};

}  // namespace ws
