/*
 * Moves the sponge after the finger and smooths the wood's profile where it reaches. Update
 * collects the drag in `move` and runs spin and sound; FixedUpdate turns the drag into a velocity,
 * moves the reach and starts a smoothing pass after enough travel. A pass edits `points`, the
 * working copy, and hands the result to the wood controller. Initialize has to come before
 * SetSize, which uses the scale and inset it measures, and Prepare before the first pass, which
 * finds nothing in an empty copy.
 */
#include "woodturning/Sponge.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/MathExtension.h"
#include "geometry/PolygonExtension.h"
#include "level/DustParticles.h"
#include "progress/OptionSetting.h"
#include "woodturning/WoodShapeController.h"

namespace ws {

namespace {

constexpr float kMaxTravelPerFrame = 1.0f;
constexpr float kReachMargin = 0.05f;
constexpr float kTravelPerPass = 0.15f;
// A run's border point goes at most this far along the segment that leaves it.
constexpr float kRunBorder = 0.1f;
constexpr float kSamePoint = 1e-5f;
constexpr float kMaxSpin = 1800;
constexpr float kSpinUp = 20000;
constexpr float kSpinDown = -8000;
// The rub sounds a little brighter the faster the sponge goes (units per second for the top).
constexpr float kBrightSpeed = 6;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void Sponge::Initialize() {
  if (meshRenderer) {
    const Bounds b = meshRenderer->bounds();
    size = {b.extents.x * 2, b.extents.y * 2};
    stdScale = meshRenderer->transform().localScale.x;
  }
  // The camera's distance to the plane z = 0 when it stands at negative z; set before the touch
  // points below are converted.
  if (motion.mainCamera) motion.cameraDepth = -motion.mainCamera->transform().position().z;
  const Vector2 box = boxCollider2D ? boxCollider2D->size : Vector2(0);
  // A visible width of 0.8 over a box of 0.7 gives an inset of 0.05; SetSize takes it off both
  // sides, so a width of 1 gets a box of 0.9.
  boxColliderEdgeOffset = size.x / 2 - box.x / 2;

  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const Vector2 a = motion.TouchWorldPoint({0, h * 0.125f});
  const Vector2 b = motion.TouchWorldPoint({w, 0});
  const float woodY = woodShapeController ? woodShapeController->transform().position().y : 0.0f;
  motion.clampPositionX = {a.x, b.x};
  motion.clampPositionY = {a.y + 1, woodY - box.y / 2 + 0.01f};
  feedback.minPitch = 0.9f;
  feedback.maxPitch = 1.2f;
  feedback.currentPitch = feedback.targetPitch = feedback.minPitch;
  // Below zero, so the first contact can pulse without waiting.
  feedback.vibrateResetTime = -1;
}

void Sponge::Prepare() {
  if (!woodShapeController) return;
  const auto& edge = woodShapeController->Edge();
  if (edge.empty()) return;
  points.clear();
  // The closing points at radius 0 give the first and last profile points a neighbour on both
  // sides.
  points.emplace_back(edge.front().x, 0.0f);
  points.insert(points.end(), edge.begin(), edge.end());
  points.emplace_back(edge.back().x, 0.0f);
}

void Sponge::SetSizePercent(float percent) { SetSize((1 - percent) * minWidth + percent * maxWidth); }

void Sponge::SetSize(float width) {
  if (meshRenderer) {
    Transform& visible = meshRenderer->transform();
    // The scale is relative to stdWidth, so a width of 0.4 halves the authored scale of 0.8. The
    // bounds are read again afterwards because the collider, dust and reach all follow the new
    // size.
    visible.localScale.x = width / stdWidth * stdScale;
    const Bounds b = meshRenderer->bounds();
    size = {b.extents.x * 2, b.extents.y * 2};
  }
  if (boxCollider2D) boxCollider2D->size.x = size.x - 2 * boxColliderEdgeOffset;
  if (particleSystem) particleSystem->halfWidth = size.x / 2;
  const Vector3 p = transform().localPosition;
  UpdatePoints({p.x, p.y});
}

void Sponge::UpdatePoints(Vector2 origin) {
  // World y is negated to become a radius: a sponge at y = -1.5 reaches around radius 1.5. The
  // margin widens the reach past the visible part on every side.
  bound.min = {origin.x - size.x / 2 - kReachMargin, -origin.y - size.y / 2 - kReachMargin};
  bound.max = {origin.x + size.x / 2 + kReachMargin, -origin.y + size.y / 2 + kReachMargin};
}

void Sponge::Update() {
  const float dt = Time::deltaTime;
  const Vector2 travel = motion.ReadTouch(kMaxTravelPerFrame);
  // Added up rather than assigned, since several frames can pass between two physics steps.
  move += travel;

  // Full spin takes 1800 / 20000 = 0.09 s from rest, and running down from it 1800 / 8000 = 0.225
  // s.
  rotateSpeed = std::clamp(rotateSpeed + dt * rotateAcceleration, 0.0f, kMaxSpin);
  if (rotateSpeed > 0 && meshRenderer) {
    Transform& visible = meshRenderer->transform();
    visible.localRotation = visible.localRotation * glm::angleAxis(glm::radians(dt * rotateSpeed), Vector3(1, 0, 0));
  }
  feedback.vibrateResetTime -= dt;

  if (isContact > 0) {
    feedback.KeepAlive();
    // A frame of zero length would divide by zero. Travel of 0.05 in 1/60 s is 3 units per second,
    // half of the brightness range.
    if (dt > 0) feedback.SetPitch01(glm::length(travel) / dt / kBrightSpeed);
  }
  feedback.Update(dt);
  // World x from -5 to 5 pans from -0.85 to 0.85.
  feedback.SetPan(Clamp01((transform().position().x + 5.0f) / 10.0f) * 1.7f - 0.85f);
}

void Sponge::FixedUpdate() {
  if (!rigidbody2D) return;
  if (move.x == 0 && move.y == 0) {
    if (!clearMove) rigidbody2D->velocity = Vector2(0);
    clearMove = true;
    return;
  }
  const Vector2 p = rigidbody2D->position();
  // Keeps only the part of the drag that stays inside the clamps, so pushing against a limit adds
  // no travel towards a pass.
  move = motion.Clamp(p + move) - p;
  Vibrate();
  // The physics step carries it the whole way unless the piece stops it.
  rigidbody2D->velocity = move / Time::fixedDeltaTime;
  UpdatePoints(p);
  clearMove = false;
  moveAccumulation += glm::length(move);
  // Four steps of 0.04 add up to 0.16 and start a pass; the 0.01 left over is dropped.
  if (moveAccumulation > kTravelPerPass) {
    ExecuteSpongeClipping();
    moveAccumulation = 0;
  }
  move = Vector2(0);
}

void Sponge::Vibrate() {
  if (feedback.vibrateResetTime < 0 && isContact > 0)
    feedback.Pulse(OptionSetting::spongeVibrationMiliseconds, OptionSetting::spongeVibrationInterval);
}

// Collects the first run of points inside the reach with a border point at each end, smooths it
// and splices it back. If points 3 to 5 are inside, a is 2 and the run ends at i = 6; points 3 to
// 5 are replaced, while 2 and 6 stay.
void Sponge::ExecuteSpongeClipping() {
  bool reached = false;
  bool previousIn = false;
  bool firstIsNew = false;
  size_t a = 0;
  run_.clear();
  for (size_t i = 1; i < points.size(); ++i) {
    const bool in = bound.Contains(points[i]);
    if (in && !previousIn) {
      const float l = glm::distance(points[i], points[i - 1]);
      firstIsNew = l > kRunBorder;
      // A neighbour more than 0.1 away is replaced by a new point 0.1 along the segment, which
      // limits how far the smoothing spreads. Such a point is not in `points` yet, so
      // SpongeSegment must output it; a near neighbour is still there and would be doubled.
      run_.push_back(firstIsNew ? points[i] + (points[i - 1] - points[i]) / l * kRunBorder : points[i - 1]);
      a = i - 1;
    }
    if (in) {
      run_.push_back(points[i]);
      reached = true;
    } else if (previousIn) {
      const float l = glm::distance(points[i - 1], points[i]);
      const bool lastIsNew = l > kRunBorder;
      run_.push_back(lastIsNew ? points[i - 1] + (points[i] - points[i - 1]) / l * kRunBorder : points[i]);
      SpongeSegment(run_, firstIsNew, lastIsNew, smoothed_);
      const auto first = points.begin() + static_cast<std::ptrdiff_t>(a + 1);
      // erase returns the position where the run stood, which is where the smoothed points go in.
      // Indices after it have shifted, so the loop must not go on with i.
      points.insert(points.erase(first, points.begin() + static_cast<std::ptrdiff_t>(i)), smoothed_.begin(),
                    smoothed_.end());

      // The edge is the working copy without its axis closures and without repeats.
      profile_.clear();
      Vector2 kept(0);
      for (size_t k = 1; k + 1 < points.size(); ++k) {
        if (glm::distance(points[k], kept) <= kSamePoint) continue;
        profile_.push_back(points[k]);
        kept = points[k];
      }
      if (woodShapeController) woodShapeController->SetEdge(profile_);
      ++passCount;
      break;
    }
    previousIn = in;
  }

  if (reached) {
    rotateAcceleration = kSpinUp;
    if (particleSystem && !particleSystem->isPlaying()) particleSystem->Play();
  } else {
    rotateAcceleration = kSpinDown;
    if (particleSystem) particleSystem->Stop();
  }
}

void Sponge::SpongeSegment(std::vector<Vector2>& localPoints, bool includeFirst, bool includeLast,
                           std::vector<Vector2>& out) const {
  MathExtension::Simplify(localPoints, simplifyTolerance);
  const size_t n = localPoints.size();
  out.clear();
  if (n == 0) return;
  // Each corner yields at most smoothSegment + 1 points: the start, smoothSegment - 1 inner ones
  // and the end. The 2 is for the run's own ends.
  out.reserve(n * static_cast<size_t>(std::max(smoothSegment, 1) + 1) + 2);
  if (includeFirst) out.push_back(localPoints.front());
  for (size_t k = 1; k + 1 < n; ++k) {
    const Vector2 a = localPoints[k - 1], c = localPoints[k], b = localPoints[k + 1];
    float la = 0, lb = 0;
    const Vector2 u = PolygonExtension::Normalize(a - c, la);
    const Vector2 v = PolygonExtension::Normalize(b - c, lb);
    const float da = la / 4 > smoothTolerance ? smoothTolerance : la / 2;
    const float db = std::min(smoothTolerance, lb / 2);
    const Vector2 e = c + u * da;
    const Vector2 g = c + v * db;
    out.push_back(e);
    for (int j = 1; j < smoothSegment; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(smoothSegment);
      // A quadratic Bezier from e to g pulled towards the corner c. With 4 sub-steps t is 0.25,
      // 0.5 and 0.75, and the middle point is e/4 + c/2 + g/4; t = 0 and t = 1 are e and g
      // themselves, so the loop leaves them out.
      out.push_back((1 - t) * (1 - t) * e + 2 * t * (1 - t) * c + t * t * g);
    }
    // Otherwise g is the segment's midpoint, where the next corner's rounding begins.
    if (smoothTolerance < lb / 2) out.push_back(g);
  }
  if (includeLast) out.push_back(localPoints.back());
}

void Sponge::OnCollisionEnter2D(const Collision2D&) {
  // Several contacts can overlap, so the sound begins with the first and pauses when the last one
  // ends.
  if (isContact++ == 0) feedback.BeginContact();
}

void Sponge::OnCollisionExit2D(const Collision2D&) {
  if (isContact == 1) feedback.Pause();
  // Held at 0 in case an end arrives after OnDisable has cleared the count.
  isContact = std::max(0, isContact - 1);
}

void Sponge::OnDisable() {
  feedback.Stop();
  // A hidden sponge hears no contact end: its count starts afresh when it is shown again.
  isContact = 0;
}

void Sponge::OnDestroy() { feedback.Release(); }

}  // namespace ws
