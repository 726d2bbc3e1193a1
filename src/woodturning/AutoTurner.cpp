/*
 * Plays turning levels with a simulated finger: the target's outline becomes a path for the
 * chisel's origin, and finger drags sent to Input make the chisel follow it frame by frame. Play
 * makes a rough and a finishing pass, then scores the wood; Run repeats this in a new sandbox per
 * level. Both passes share one frame count, so a slow first pass leaves less of the budget for the
 * second. finger_ and fingerDown_ mirror the press last sent to Input.
 */
#include "woodturning/AutoTurner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/VectorExtension.h"
#include "woodturning/Chisel.h"
#include "woodturning/ChiselLibrary.h"
#include "woodturning/GameUtilsAccuracy.h"
#include "woodturning/PatternContructor.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/TurningSandbox.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {

namespace {

constexpr float kGridStep = 0.005f;
constexpr float kPathStep = 0.005f;
constexpr float kBladeSampleStep = 0.01f;
// Per-frame reach near the log (the contact notices lag a physics step) and away from it.
constexpr float kNearReach = 0.03f;
constexpr float kFarReach = 0.5f;
constexpr int kStallFrames = 600;
constexpr int kFinger = 0;

// The lowest outline point over each column of x: the wood that must stay lies
// between it and the axis. Columns without outline keep nothing (0, the axis).
class OutlineGrid {
 public:
  OutlineGrid(std::span<const Vector2> outline, float halfSpan) : x0_(-halfSpan) {
    const size_t n = static_cast<size_t>(std::ceil(2 * halfSpan / kGridStep)) + 1;
    // Columns start at the axis and take minimums, so outline parts above 0 have no effect.
    f_.assign(n, 0.0f);
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
      const Vector2 a = outline[i], b = outline[i + 1];
      const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
      // Rounded outward, so a segment narrower than a column still marks its neighbours; clamping
      // t below gives them the segment's end height.
      const long first = std::max(0L, static_cast<long>(std::floor((lo - x0_) / kGridStep)));
      const long last = std::min(static_cast<long>(n) - 1, static_cast<long>(std::ceil((hi - x0_) / kGridStep)));
      for (long g = first; g <= last; ++g) {
        const float x = x0_ + static_cast<float>(g) * kGridStep;
        const float t = hi - lo > 1e-6f ? std::clamp((x - a.x) / (b.x - a.x), 0.0f, 1.0f) : 0.0f;
        const float y = hi - lo > 1e-6f ? a.y + (b.y - a.y) * t : std::min(a.y, b.y);
        f_[static_cast<size_t>(g)] = std::min(f_[static_cast<size_t>(g)], y);
      }
    }
  }
  float At(float x) const {
    const float u = (x - x0_) / kGridStep;
    // The negated test also sends NaN to the axis.
    if (!(u >= 0) || u > static_cast<float>(f_.size() - 1)) return 0.0f;
    const size_t i = static_cast<size_t>(u);
    // Takes the lower neighbour instead of blending: between columns at -0.8 and -1.0 the answer
    // is -1.0, which errs toward leaving wood.
    return std::min(f_[i], f_[std::min(i + 1, f_.size() - 1)]);
  }

 private:
  float x0_;
  std::vector<float> f_;
};

std::vector<Vector2> BladeSamples(const std::vector<std::vector<Vector2>>& blades) {
  std::vector<Vector2> out;
  for (const auto& blade : blades)
    for (size_t i = 0; i < blade.size(); ++i) {
      const Vector2 a = blade[i], b = blade[(i + 1) % blade.size()];
      const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / kBladeSampleStep)));
      for (int s = 0; s < steps; ++s) out.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)));
    }
  return out;
}

// The path must not be empty. Its last point is already stored, so the steps start at 1.
void Densify(std::vector<Vector2>& path, Vector2 to) {
  const Vector2 from = path.back();
  const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(to - from) / kPathStep)));
  for (int s = 1; s <= steps; ++s) path.push_back(from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)));
}

// The chisel origin's way: along the bottom to the left of the log, up, then along
// the outline (offset by the blade's contact height less `margin`) to the right.
std::vector<Vector2> BuildPath(const PatternTemplate& target, const std::vector<std::vector<Vector2>>& blades,
                               const Chisel& chisel, float logHalfWidth, float margin) {
  // Two units wider than the log on either side, because blade points reach past the origin.
  const OutlineGrid grid(target.points, logHalfWidth + 2.0f);
  const std::vector<Vector2> samples = BladeSamples(blades);
  float minX = 0, maxX = 0;
  for (Vector2 b : samples) minX = std::min(minX, b.x), maxX = std::max(maxX, b.x);
  auto height = [&](float x) {
    float h = std::numeric_limits<float>::infinity();
    // Finds the highest origin at which no blade sample passes the outline. With the outline at
    // -1.0 and a tip 0.3 above the origin that is -1.3; a margin of 0.05 lowers it to -1.35.
    for (Vector2 b : samples) h = std::min(h, grid.At(x + b.x) - b.y);
    h -= margin;
    return std::clamp(h, chisel.motion.clampPositionY.min, chisel.motion.clampPositionY.max);
  };
  // Puts the blade's rightmost point 0.05 left of the log: half width 2 and maxX 0.3 give -2.35,
  // unless the chisel's range ends sooner.
  const float xStart = std::max(-logHalfWidth - maxX - 0.05f, chisel.motion.clampPositionX.min);
  const float xEnd = std::min(logHalfWidth - minX + 0.05f, chisel.motion.clampPositionX.max);
  const Vector3 p = chisel.transform().position();
  std::vector<Vector2> path{{p.x, p.y}};
  // Sideways at the present height first, then up: a straight line to the start could cross the
  // log.
  Densify(path, {xStart, p.y});
  Densify(path, {xStart, height(xStart)});
  const int steps = std::max(1, static_cast<int>(std::ceil((xEnd - xStart) / kPathStep)));
  for (int s = 1; s <= steps; ++s) {
    const float x = xStart + (xEnd - xStart) * static_cast<float>(s) / static_cast<float>(steps);
    path.emplace_back(x, height(x));
  }
  return path;
}

Vector2 ScreenOf(const Camera& camera, Vector2 world) {
  const Vector3 s = camera.WorldToScreenPoint({world.x, world.y, 0});
  return {s.x, s.y};
}

}  // namespace

std::string AutoTurnResult::ToJson() const {
  nlohmann::ordered_json j;
  j["target"] = target;
  j["accuracy"] = std::round(static_cast<double>(accuracy) * 100.0) / 100.0;
  j["frames"] = frames;
  j["cuts"] = cuts;
  return j.dump();
}

Chisel* LatheView::chisel() const { return cutStep ? cutStep->currentChisel.Get() : nullptr; }

// The lambdas and the chisels pointer refer to the sandbox, so the view must not outlive it.
LatheView LatheView::Of(TurningSandbox& sandbox) {
  LatheView view;
  view.step = [&sandbox](float dt) { sandbox.Step(dt); };
  view.takeChisel = [&sandbox](std::string_view id) { return sandbox.SpawnChisel(id); };
  view.startLevel = [&sandbox](std::shared_ptr<const PatternTemplate> target) { sandbox.StartLevel(std::move(target)); };
  view.camera = sandbox.camera;
  view.wood = sandbox.wood;
  view.cutStep = sandbox.cutStep;
  view.chisels = &sandbox.chisels();
  view.logWidth = sandbox.options().logWidth;
  return view;
}

AutoTurner::AutoTurner(LatheView lathe, Plan plan) : lathe_(std::move(lathe)), plan_(std::move(plan)) {}

AutoTurner::AutoTurner(TurningSandbox& sandbox, Plan plan) : AutoTurner(LatheView::Of(sandbox), std::move(plan)) {}

void AutoTurner::Frame(float dt, int& frames) {
  lathe_.step(dt);
  ++frames;
}

// The extra frame lets the lathe see the release before anything else happens; with no finger
// down, no frame is spent.
void AutoTurner::Lift(float dt, int& frames) {
  if (!fingerDown_) return;
  Input::FingerUp(kFinger, finger_);
  fingerDown_ = false;
  Frame(dt, frames);
}

// At 1/60 s this waits 24 + 2 = 26 frames, the 2 being slack.
void AutoTurner::WaitForChisel(float frameSeconds, int& frames) {
  // The chisel rises to its rest for 0.4 s before it answers the finger.
  const int wait = static_cast<int>(std::ceil(0.4f / frameSeconds)) + 2;
  for (int i = 0; i < wait; ++i) Frame(frameSeconds, frames);
}

// Returns true once the origin is within 0.002 of the last point; false when the frames run out,
// the chisel or camera is missing, or no path point is gained for over 600 frames.
bool AutoTurner::Pass(const std::vector<Vector2>& path, float dt, int& frames, int maxFrames) {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const Vector2 centre(w * 0.5f, h * 0.5f);
  const size_t n = path.size();
  size_t k = 0;
  int lastProgress = frames;
  while (frames < maxFrames) {
    Chisel* chisel = lathe_.chisel();
    if (!chisel || !lathe_.camera) return false;
    const Vector3 p3 = chisel->transform().position();
    const Vector2 c(p3.x, p3.y);
    // Searches a window of 64 points from k onward, so progress does not run backward or jump to a
    // distant stretch that passes nearby. At 0.005 a point the window reaches about 0.32 ahead.
    size_t best = k;
    for (size_t i = k; i < std::min(n, k + 64); ++i)
      if (glm::length(path[i] - c) < glm::length(path[best] - c)) best = i;
    if (best != k) lastProgress = frames;
    k = best;
    if (k + 1 == n && glm::length(path[k] - c) < 2e-3f) return true;
    if (frames - lastProgress > kStallFrames) return false;

    // Close to the log the reach stays short, so the blade never jumps deep into the wood.
    const float halfWidth = lathe_.logWidth * 0.5f + 0.7f;
    const bool nearLog = c.x > -halfWidth && c.x < halfWidth && c.y > chisel->motion.clampPositionY.max - 2.5f;
    // The 0.12 floor keeps the reach above zero when currentSpeed is 0; near the log the cap of
    // 0.03 spans about six path points.
    const float reach = std::min(nearLog ? kNearReach : kFarReach,
                                 std::max(chisel->currentSpeed, 0.12f) * dt * Chisel::maxSpeedMultiplier);
    size_t j = k;
    while (j + 1 < n && glm::length(path[j + 1] - c) <= reach) ++j;
    // When even the next point is too far, as where the height jumps between columns, the chisel
    // heads part of the way toward it.
    const Vector2 d = j == k ? c + VectorExtension::LimitLength(path[std::min(k + 1, n - 1)] - c, reach) : path[j];

    // A press starts at the screen's centre and gets a frame of its own before any move.
    if (!fingerDown_) {
      finger_ = centre;
      Input::FingerDown(kFinger, finger_);
      fingerDown_ = true;
      Frame(dt, frames);
      continue;
    }
    // The drag is relative: with the finger at (500, 900) and the wanted point 6 pixels right of
    // the chisel, the finger goes to (506, 900).
    const Vector2 next = finger_ + (ScreenOf(*lathe_.camera, d) - ScreenOf(*lathe_.camera, c));
    // At the screen's edge the finger lifts, and the next round presses at the centre again with k
    // kept. Lift steps a frame here, so the loop still advances toward maxFrames.
    if (next.x < 1 || next.y < 1 || next.x > w - 1 || next.y > h - 1) {
      Lift(dt, frames);
      continue;
    }
    finger_ = next;
    Input::FingerMove(kFinger, finger_);
    Frame(dt, frames);
  }
  return false;
}

AutoTurnResult AutoTurner::Play(std::shared_ptr<const PatternTemplate> target, float dt, int maxFrames) {
  AutoTurnResult result;
  if (!target) return result;
  result.target = target->id;
  int frames = 0;
  if (lathe_.startLevel) lathe_.startLevel(target);
  const float halfWidth = lathe_.logWidth * 0.5f;

  const std::pair<const std::string*, float> passes[] = {{&plan_.roughChisel, plan_.roughMargin},
                                                         {&plan_.finishChisel, plan_.finishMargin}};
  // A pass that stops early does not end the level: the next one still runs and the wood is
  // scored.
  for (const auto& [chiselId, margin] : passes) {
    Lift(dt, frames);
    if (lathe_.takeChisel) lathe_.takeChisel(*chiselId);
    WaitForChisel(dt, frames);
    Chisel* chisel = lathe_.chisel();
    if (!chisel) break;
    const auto* definition = lathe_.chisels ? lathe_.chisels->FindDefinition(chisel->id) : nullptr;
    if (!definition) break;
    // Built after the wait, because the path begins at the chisel's position at that moment.
    const auto path = BuildPath(*target, definition->blades, *chisel, halfWidth, margin);
    if (!Pass(path, dt, frames, maxFrames))
      log::info("AutoTurner: {}: the {} pass stopped early at frame {}", target->id, chisel->id, frames);
    // Read before the next round takes another chisel.
    if (Chisel* used = lathe_.chisel()) result.cuts += used->cutCount;
  }
  // Input is shared, so no press is left behind for whatever runs next.
  Lift(dt, frames);

  result.frames = frames;
  const auto& mid = lathe_.cutStep->patternConstructor_Mid;
  if (mid && mid->edgeCollider2D && lathe_.wood)
    result.accuracy = GameUtils::CalculateWoodturingAccuracy(*lathe_.wood, *mid->edgeCollider2D,
                                                             [](float a) { return a; });
  return result;
}

std::vector<AutoTurnResult> AutoTurner::Run(const AutoTurnOptions& options) {
  std::vector<AutoTurnResult> results;
  const ChiselLibrary chisels = ChiselLibrary::Load(options.assetsDir / "chisels.json");
  if (chisels.GetCount() == 0) {
    log::error("AutoTurner: no chisels under {}; nothing played", options.assetsDir.string());
    return results;
  }
  std::vector<std::shared_ptr<const PatternTemplate>> targets;
  if (!options.targetFile.empty()) {
    if (auto t = TargetLibrary::LoadTarget(options.targetFile)) targets.push_back(std::move(t));
  } else {
    for (const char* list : {"common", "special"})
      for (auto& t : TargetLibrary::LoadCollection(options.assetsDir, list).patternContructors)
        targets.push_back(t);
  }
  if (targets.empty()) {
    log::error("AutoTurner: no usable target; nothing played");
    return results;
  }
  // Zero, negative, infinite and NaN frame times fall back to 1/60 s; WaitForChisel divides by
  // this value.
  const float dt = options.frameSeconds > 0 && std::isfinite(options.frameSeconds) ? options.frameSeconds : 1.0f / 60;
  // Targets repeat in turn: with three of them, level 4 plays the first again.
  for (int level = 1; level <= options.levels; ++level) {
    {
      // Each level starts a fresh process state; its generator follows --seed.
      auto sandbox = std::make_unique<TurningSandbox>(
          chisels, TurningSandboxOptions{.seed = options.seed + static_cast<uint64_t>(level - 1)});
      // Declared after the sandbox it refers to, so it is destroyed first.
      AutoTurner turner(*sandbox);
      results.push_back(
          turner.Play(targets[static_cast<size_t>(level - 1) % targets.size()], dt, options.maxFramesPerLevel));
    }
    // Outside the block, so the level's sandbox is gone before the callback runs.
    if (options.onLevel) options.onLevel(results.back());
  }
  return results;
}

}  // namespace ws
