#include "content/carve/WoodCarveCleanPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "woodcarve/ClipPointCollection.h"
#include "woodcarve/SanderTool.h"
#include "woodcarve/WoodCarveCleanStep.h"
#include "woodcarve/WoodCarveCleanUIView.h"

namespace ws {

namespace {

constexpr int kFinger = 0;
// The finger's pace over the board (board units a second) and its pause at each turn, so the sander keeps up.
constexpr float kPace = 45;
constexpr float kTurnSeconds = 0.15f;
constexpr int kDabRounds = 3;
constexpr float kArriveSeconds = 1.1f;

class Sanding {
 public:
  Sanding(WoodCarveCleanStep& step, const std::function<void()>& frame, float dt)
      : step_(step), frame_(frame), dt_(dt) {}

  void Frame() {
    frame_();
    seconds += dt_;
  }
  void Frames(float s) {
    for (int i = 0, n = std::max(1, static_cast<int>(s / dt_ + 0.5f)); i < n; ++i) Frame();
  }
  // The finger that puts the sander over clip-space point `c`.
  std::optional<Vector2> FingerFor(Vector2 c) const {
    const Camera* camera = step_.motion.mainCamera.Get();
    if (!camera) return std::nullopt;
    const Vector3 local(c.x - step_.clipOffset.x, step_.planeHeight, c.y - step_.clipOffset.y);
    const Vector3 s = camera->WorldToScreenPoint(step_.transform().TransformPoint(local));
    return Vector2(s.x, s.y) - step_.touchOffset;
  }
  // One touch through clip-space points at the pace, pausing at each.
  bool Stroke(const std::vector<Vector2>& path) {
    std::optional<Vector2> at = FingerFor(path.front());
    if (!at) return false;
    Input::FingerDown(kFinger, *at);
    Frames(kTurnSeconds * 3);  // the sander comes over from its rest
    for (size_t i = 1; i < path.size(); ++i) {
      const std::optional<Vector2> to = FingerFor(path[i]);
      if (!to) break;
      const float length = glm::distance(path[i - 1], path[i]);
      const int n = std::max(1, static_cast<int>(length / kPace / dt_));
      for (int k = 1; k <= n; ++k) {
        Input::FingerMove(kFinger, *at + (*to - *at) * (static_cast<float>(k) / static_cast<float>(n)));
        Frame();
      }
      at = to;
      Frames(kTurnSeconds);
    }
    Input::FingerUp(kFinger, *at);
    Frame();
    return true;
  }
  bool Tap(const SceneObject& o) {
    EventSystem* events = EventSystem::current();
    const auto rect = events ? events->ScreenRectOf(o) : std::nullopt;
    if (!rect) return false;
    Input::FingerDown(kFinger, rect->center());
    Frame();
    Input::FingerUp(kFinger, rect->center());
    Frame();
    return true;
  }

  float seconds = 0;

 private:
  WoodCarveCleanStep& step_;
  const std::function<void()>& frame_;
  float dt_;
};

}  // namespace

std::optional<float> WoodCarveCleanPlayer::Play(WoodCarveCleanStep& step, const std::function<void()>& frame,
                                                float dt) {
  ClipPointCollection* points = step.sandingPointCollection.Get();
  WoodCarveCleanUIView* view = step.cleanView.Get();
  if (!points || !view || !view->buttonFinish || !step.motion.mainCamera) {
    log::warn("WoodCarveCleanPlayer: the clean step has no check points, screen or camera; nothing sanded");
    return std::nullopt;
  }
  Sanding sanding(step, frame, dt);
  // As a player does, it waits for the sander to slide in.
  sanding.Frames(kArriveSeconds);
  // Rows of check points, each run a little past its ends, alternately left and right.
  const int n = points->resolution;
  std::vector<Vector2> path;
  for (int j = 0; j < n; ++j) {
    const bool forward = j % 2 == 0;
    const Vector2 first = points->points[static_cast<size_t>(n * j + (forward ? 0 : n - 1))];
    const Vector2 last = points->points[static_cast<size_t>(n * j + (forward ? n - 1 : 0))];
    const Vector2 beyond = (last - first) * (1.0f / static_cast<float>(std::max(1, n - 1)));
    path.push_back(first - beyond);
    path.push_back(last + beyond);
  }
  if (!path.empty() && !sanding.Stroke(path)) return std::nullopt;
  // A dab at each point the rows missed.
  for (int round = 0; round < kDabRounds && !points->IsClear(); ++round)
    for (size_t k = 0; k < points->points.size(); ++k)
      if (!points->clipBuffers[k]) {
        const Vector2 p = points->points[k];
        sanding.Stroke({p - Vector2(1, 0), p + Vector2(1, 0), p});
      }
  if (!points->IsClear()) {
    log::warn("WoodCarveCleanPlayer: {} of {} check points left after sanding", points->count - points->clipCount,
              points->count);
    return std::nullopt;
  }
  sanding.Frame();  // the finish button shows
  if (!sanding.Tap(view->buttonFinish->sceneObject())) {
    log::warn("WoodCarveCleanPlayer: the finish button is not on screen");
    return std::nullopt;
  }
  for (float waited = 0; waited < 15 && !step.isCompleted; waited += dt) sanding.Frame();
  if (!step.isCompleted) {
    log::warn("WoodCarveCleanPlayer: the clean step did not finish");
    return std::nullopt;
  }
  return sanding.seconds;
}

}  // namespace ws
