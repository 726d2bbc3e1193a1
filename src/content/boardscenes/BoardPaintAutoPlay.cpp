/*
 * Plays the paint steps by feeding finger events to Input and running frames between them, so each
 * touch is seen by the game before the next. Waiting is done by polling the step's state flags
 * under a frame limit. Carving needs one peel and then the end of the step; laser painting repeats
 * spraying, the finish tap and the peel for each mask texture.
 */
#include "content/boardscenes/BoardPaintAutoPlay.h"

#include <algorithm>
#include <vector>

#include "board/StencilPaperController.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/SceneObject.h"
#include "engine/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodlaser/WoodLaserSprayStep.h"
#include "woodlaser/WoodLaserSprayUIView.h"

namespace ws {

namespace {

constexpr int kFinger = 0;
constexpr float kDt = 1.0f / 60.0f;
// Board units between two strokes, and stamps a stroke lays per board unit.
constexpr float kStrokeGap = 2.2f;
constexpr float kStrokeStep = 0.6f;

// Time is counted in frames of 1/60 second, not by the clock: 2 seconds is about 120 calls. The
// condition is tested before each frame and once more after the last, so a change made by the
// final frame still counts.
bool RunUntil(const BoardPaintAutoPlay::Frame& frame, const std::function<bool()>& done, float seconds) {
  for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) {
    if (done()) return true;
    frame();
  }
  return done();
}

Vector2 OnScreen(const Camera& camera, Vector3 world) {
  const Vector3 p = camera.WorldToScreenPoint(world);
  return {p.x, p.y};
}

// Paper plane point (x, z) on screen.
Vector2 PaperPoint(const BoardPaintStepBase& step, float x, float z) {
  return OnScreen(*step.camera, {x, step.height, z});
}

// The rows of the stencil's open part: for each stroke depth z, the x span
// the mask is open over (scene units), widest first-to-last.
struct Span {
  float z, x0, x1;
};
std::vector<Span> OpenSpans(const Texture& mask) {
  std::vector<Span> spans;
  const int w = mask.width(), h = mask.height();
  if (w == 0 || h == 0) return spans;
  // Rows run from z = 14 down to -12.4, 13 in all, staying inside the sheet's edge at 15.
  for (float z = 14; z > -14; z -= kStrokeGap) {
    // Depth falls as the row index grows: in a mask 512 high, z = 14 reads row 17 and z = 0 row
    // 256.
    const int y = std::clamp(static_cast<int>((-z / 15 + 1) / 2 * static_cast<float>(h)), 0, h - 1);
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x)
      if (mask.Pixels()[static_cast<size_t>(y) * w + x].a > 127) {
        // Only the outermost open pixels are kept, so closed gaps between them are sprayed over
        // too.
        if (first < 0) first = x;
        last = x;
      }
    // A row with no open pixel gets no stroke.
    if (first < 0) continue;
    const auto toScene = [w](int x) { return (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 30 - 15; };
    // One unit is added at each end so the stroke runs past the opening. For a mask 512 wide,
    // pixel 0 maps to -14.97 and the span starts at -15.97.
    spans.push_back({z, toScene(first) - 1, toScene(last) + 1});
  }
  return spans;
}

// One spray stroke along x at depth z: the finger sits where the spray lands, less the can's lead.
void Stroke(const WoodLaserSprayStep& step, const BoardPaintAutoPlay::Frame& frame, Span s, bool leftToRight) {
  const Vector3 lead = step.sprayPositionOffset;
  const float from = leftToRight ? s.x0 : s.x1, to = leftToRight ? s.x1 : s.x0;
  // kStrokeStep is the distance between moves: a stroke 20 units long gets 33 moves of about 0.61.
  // At least two are made, however narrow the span.
  const int n = std::max(2, static_cast<int>(std::abs(to - from) / kStrokeStep));
  // The spray lands at the finger plus the lead, so the lead is taken off: to spray x = 5 with a
  // lead of 2, the finger goes to 3.
  Input::FingerDown(kFinger, PaperPoint(step, from - lead.x, s.z - lead.z));
  frame();
  for (int i = 1; i <= n; ++i) {
    const float x = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
    Input::FingerMove(kFinger, PaperPoint(step, x - lead.x, s.z - lead.z));
    frame();
  }
  Input::FingerUp(kFinger, PaperPoint(step, to - lead.x, s.z - lead.z));
  frame();
}

// Press and release get a frame each, so the button sees both. False means there is no event
// system or the button has no screen rectangle, and no touch was sent.
bool Tap(const SceneObject& button, const BoardPaintAutoPlay::Frame& frame) {
  EventSystem* es = EventSystem::current();
  const auto rect = es ? es->ScreenRectOf(button) : std::nullopt;
  if (!rect) return false;
  Input::FingerDown(kFinger, rect->center());
  frame();
  Input::FingerUp(kFinger, rect->center());
  frame();
  return true;
}

}  // namespace

bool BoardPaintAutoPlay::Peel(BoardPaintStepBase& step, const Frame& frame) {
  if (!step.camera || !step.paperController || !step.paperController->backPoint) return false;
  if (!RunUntil(frame, [&] { return step.isCurlIn && step.isPaperShowFinished; }, 30)) return false;
  // This sheet is already peeling by itself and needs no finger.
  if (step.isCurlInAuto) return true;
  // From the corner, across the sheet along its middle diagonal, until the peel takes over.
  const Vector3 corner = step.paperController->backPoint->transform().position();
  // The 2D point holds world x and z, so at.y is a depth on the paper.
  Vector2 at{corner.x, corner.z};
  Input::FingerDown(kFinger, PaperPoint(step, at.x, at.y));
  frame();
  // At most 120 moves of 0.6 on both axes, 72 units each way; it stops as soon as the peel goes
  // automatic or ends.
  for (int i = 0; i < 120 && step.isCurlIn && !step.isCurlInAuto; ++i) {
    at += Vector2(0.6f, 0.6f);
    Input::FingerMove(kFinger, PaperPoint(step, at.x, at.y));
    frame();
  }
  Input::FingerUp(kFinger, PaperPoint(step, at.x, at.y));
  frame();
  // A peel that already finished during the drag counts as success.
  return step.isCurlInAuto || !step.isCurlIn;
}

// `seconds` limits only the wait after the peel, which has its own limit of 30 seconds for the
// paper to be ready.
bool BoardPaintAutoPlay::PlayWoodCarve(WoodCarveSprayStep& step, const Frame& frame, float seconds) {
  if (!Peel(step, frame)) {
    log::warn("board paint player: the woodcarve stencil could not be peeled");
    return false;
  }
  if (RunUntil(frame, [&] { return step.isCompleted; }, seconds)) return true;
  log::warn("board paint player: the woodcarve paint step did not end");
  return false;
}

bool BoardPaintAutoPlay::PlayWoodLaser(WoodLaserSprayStep& step, const Frame& frame, float seconds) {
  const int layers = static_cast<int>(step.maskTextures.size());
  for (int layer = 0; layer < layers; ++layer) {
    // Leaving the loop here is not yet a failure: the wait after it decides whether the step
    // completes.
    if (!RunUntil(frame, [&] { return step.isSprayingReady || step.isCompleted; }, 30) || step.isCompleted) break;
    const Texture* mask = step.woodPaintMaterial_Color ? step.woodPaintMaterial_Color->GetTexture(
                                                              Shader::PropertyToID("_MaskTex"))
                                                        : nullptr;
    bool leftToRight = true;
    // With no mask to read, a single stroke from -10 to 10 through the middle stands in. Strokes
    // alternate direction, so each starts near the side where the last one ended.
    for (const Span& s : mask ? OpenSpans(*mask) : std::vector<Span>{{0, -10, 10}}) {
      Stroke(step, frame, s, leftToRight);
      leftToRight = !leftToRight;
    }
    if (!step.sprayView || !step.sprayView->buttonFinish || !Tap(*step.sprayView->buttonFinish, frame)) {
      log::warn("board paint player: no finish button after spraying layer {}", layer + 1);
      return false;
    }
    // The finish waits for its advert; the can leaves and the peel begins.
    if (!RunUntil(frame, [&] { return step.isCurlIn || step.isCompleted; }, 60)) {
      log::warn("board paint player: layer {} did not finish", layer + 1);
      return false;
    }
    // A layer that peels by itself is left alone; otherwise the finger does it.
    if (!step.isCurlInAuto && !Peel(step, frame)) {
      log::warn("board paint player: the last stencil could not be peeled");
      return false;
    }
    // The sheet must be gone before the next layer's wait begins, or the loop could act on this
    // layer's state.
    if (!RunUntil(frame, [&] { return !step.isCurlIn; }, 30)) return false;
  }
  if (RunUntil(frame, [&] { return step.isCompleted; }, seconds)) return true;
  log::warn("board paint player: the woodlaser paint step did not end");
  return false;
}

}  // namespace ws
