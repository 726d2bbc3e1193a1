#pragma once
// A built-in turner: plays the cut step with synthetic touches only (the same
// touch input a finger gives, so the chisel's speed model, clamps and outline
// slowdown all apply) and picks chisels through the chisel buttons' operation.
// It roughs the log down along the target with a big chisel, keeping a safety
// margin, then finishes along the outline with a small round one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <span>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class Camera;
class Chisel;
class ChiselLibrary;
class TurningSandbox;
class WoodShapeController;
class WoodturningCutStep;

// The lathe the turner plays on, wherever it stands: the sandbox, or a whole
// woodturning level in the game's scene.
struct LatheView {
  // One frame of `dt` seconds, as every run steps one.
  std::function<void(float)> step;
  // Takes the chisel `id` as its button would; false when it cannot.
  std::function<bool(std::string_view)> takeChisel;
  // Starts the cut on a target; unset where the level has started already.
  std::function<void(std::shared_ptr<const PatternTemplate>)> startLevel;
  Handle<Camera> camera;
  Handle<WoodShapeController> wood;
  Handle<WoodturningCutStep> cutStep;
  const ChiselLibrary* chisels = nullptr;
  float logWidth = 7.5f;

  Chisel* chisel() const;
  // The sandbox's lathe.
  static LatheView Of(TurningSandbox& sandbox);
};

struct AutoTurnResult {
  std::string target;
  // Percent, the straight-line curve.
  float accuracy = 0;
  int frames = 0;
  int cuts = 0;
  // {"target": id, "accuracy": percent, "frames": n, "cuts": n}
  std::string ToJson() const;
};

struct AutoTurnOptions {
  // Levels to play; level n takes the n-th target of the common then the special list (wrapping).
  int levels = 1;
  // Holds chisels.json and targets/.
  std::filesystem::path assetsDir;
  // When set, every level plays this target file instead.
  std::filesystem::path targetFile;
  // Seconds per frame.
  float frameSeconds = 1.0f / 60.0f;
  // A level stops here whatever is left to do.
  int maxFramesPerLevel = 6000;
  uint64_t seed = 1;
  // Called after each level, once its sandbox is gone.
  std::function<void(const AutoTurnResult&)> onLevel;
};

// Which chisels the turner takes and how close each pass goes.
struct AutoTurnPlan {
  std::string roughChisel = "chisel_sqr_big";
  // Kept clear of the target by the roughing pass (world units).
  float roughMargin = 0.06f;
  std::string finishChisel = "rnd_small";
  float finishMargin = 0.003f;
};

class AutoTurner {
 public:
  using Plan = AutoTurnPlan;


  explicit AutoTurner(LatheView lathe, AutoTurnPlan plan = AutoTurnPlan());
  explicit AutoTurner(TurningSandbox& sandbox, AutoTurnPlan plan = AutoTurnPlan());

  // Plays the cut on `target` (starting the level when the lathe says how) and scores it.
  AutoTurnResult Play(std::shared_ptr<const PatternTemplate> target, float frameSeconds = 1.0f / 60.0f,
                      int maxFrames = 6000);

  // Plays `options.levels` levels, each in a fresh sandbox. A target or chisel file that
  // cannot be used gives a log line and no result for it.
  static std::vector<AutoTurnResult> Run(const AutoTurnOptions& options);

 private:
  bool Pass(const std::vector<Vector2>& path, float frameSeconds, int& frames, int maxFrames);
  void WaitForChisel(float frameSeconds, int& frames);
  void Frame(float dt, int& frames);
  void Lift(float dt, int& frames);

  LatheView lathe_;
  Plan plan_;
  bool fingerDown_ = false;
  Vector2 finger_{0};
};

}  // namespace ws
