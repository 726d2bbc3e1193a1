/*
 * Moves the chisel by the finger's travel under a speed limit that depends on what the blades
 * touch, and cuts the swept area out of the log. The trigger callbacks count contacts and set
 * flags; Update turns the flags into the speed limit and hands over to ExecuteTouch, which moves,
 * clamps, cuts and sets the sound. Initiate must come first, as it prepares the blades, the clamps
 * and the position the first sweep starts from.
 */
#include "woodturning/Chisel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Haptics.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/RectTransform.h"
#include "geometry/VectorExtension.h"
#include "progress/OptionSetting.h"
#include "util/TouchUtility.h"
#include "level/ChipParticles.h"
#include "woodturning/WoodShapeController.h"

namespace ws {

namespace {
constexpr float kFreeSpeed = 60.0f;
constexpr float kWoodSpeed = 1.0f;
constexpr float kOutlineSlowdown = 0.88f;
constexpr float kNoCutBelowY = -6.3f;
constexpr float kEffectSeconds = 0.5f;
// The least gap between a resting chisel's tip and the fresh log.
constexpr float kRestClearance = 0.35f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Chisel::Initiate() {
  // The chisel moves in the plane z = 0, so a camera at local z -10 gives a depth of 10.
  if (motion.mainCamera) motion.cameraDepth = -motion.mainCamera->transform().localPosition.z;
  feedback.maxSoundVolume = maxSoundVolume;
  feedback.minPitch = minPitch;
  feedback.maxPitch = maxPitch;
  feedback.effectSeconds = kEffectSeconds;
  rigidbody2D = GetComponent<Rigidbody2D>();

  chiselClipPolygons.clear();
  float top = std::numeric_limits<float>::lowest();
  for (auto& collider : polygonCollider2DSet) {
    if (!collider) continue;
    chiselClipPolygons.emplace_back().Initialize(*collider, top);
  }
  // With no blades, top would still be the lowest float and would make the upper clamp below
  // enormous.
  if (chiselClipPolygons.empty()) top = 0;

  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const Vector2 a = motion.TouchWorldPoint({0, h * 0.125f});
  const Vector2 b = motion.TouchWorldPoint({w, 0});
  const float woodY = subject ? subject->transform().position().y : 0.0f;
  motion.clampPositionX = {a.x, b.x};
  // The highest blade point may pass the subject's y by 0.05: with woodY 2 and top 0.5 the origin
  // stops at 1.55, which puts the tip at 2.05.
  motion.clampPositionY = {a.y + 1.0f, woodY - top + 0.05f};
  bladeTop_ = top;
  reachBelow_ = 0;
  const float originY = transform().position().y;
  for (const Renderer* r : sceneObject().GetComponentsInChildren<Renderer>(true))
    if (r->GetMesh()) reachBelow_ = std::max(reachBelow_, originY - r->bounds().Min().y);
  // Needs bladeTop_ and reachBelow_ from above, and replaces the lower clamp just set when there
  // is a floor.
  UpdateLowestReach();

  feedback.currentPitch = feedback.targetPitch = minPitch;
  // It starts in free air: the finger's way is its way from the first frame.
  currentSpeed = targetSpeed = kFreeSpeed;
  const Vector3 p = transform().position();
  previousPosition = {p.x, p.y};
  cutCount = 0;
}

void Chisel::UpdateLowestReach() {
  // Without a floor the lower clamp from Initiate stays in force.
  if (!floor) return;
  const Rect row = floor->screenRect();
  // Adding reachBelow_ to the row's edge keeps the butt of the handle, not just the origin, above
  // the row.
  const float lowest = motion.TouchWorldPoint({0, row.y + row.height}).y + reachBelow_;
  // A window too short for both keeps the tip clear below the fresh log instead.
  const float woodBottom = subject ? subject->transform().position().y - subject->Height() : -1.8f;
  // With the log's bottom at -1.8 and bladeTop_ 0.5, the second value is -2.65; a row that asks
  // for -2 gives way to it.
  motion.clampPositionY.min = std::min(lowest, woodBottom - bladeTop_ - kRestClearance);
}

void Chisel::Teleport(Vector3 position) {
  // The next sweep starts from here; with the old value it would cut everything between the two
  // places.
  previousPosition = {position.x, position.y};
  transform().SetPosition(position);
}

void Chisel::Update() {
  const float dt = Time::deltaTime;
  // Runs before ExecuteTouch, so this frame's move is clamped against the row's present place.
  UpdateLowestReach();
  feedback.Update(dt);

  if (subject && subject->IsClear()) {
    isContactWood = false;
  } else if (isContactWood) {
    feedback.ResumeIfStopped();
  }

  if (!isContactWood) {
    targetSpeed = kFreeSpeed;
  } else if (isContactPattern) {
    // The time on the outline is kept for tuning; the outline speed alone decides.
    targetSpeed = kWoodSpeed - kOutlineSlowdown * Clamp01(contactWoodFriction);
    overCutTime += dt;
  } else {
    targetSpeed = kWoodSpeed;
  }

  // Speed drops fast and recovers slowly, the same way at every frame rate.
  speedLerpParam = targetSpeed > currentSpeed ? 5.0f : 40.0f;
  // The limit is eased rather than set, so a chisel entering the wood still has part of its free
  // speed for a few frames.
  currentSpeed += (targetSpeed - currentSpeed) * ToolMotion::Approach(speedLerpParam, dt);

  ExecuteTouch(dt);
  feedback.vibrateResetTime -= dt;
}

void Chisel::BuildSweep(Vector2 from, Vector2 to) {
  if (chiselClipPolygons.empty()) {
    clipPolygon.clear();
    return;
  }
  for (auto& blade : chiselClipPolygons) blade.BuildClipPolygon(from, to);
  if (chiselClipPolygons.size() == 1) {
    // A single blade's sweep is already the whole cut and needs no union.
    clipPolygon = chiselClipPolygons[0].clipPolygon;
    return;
  }
  clipper_.Clear();
  clipper_.AddPolygon(chiselClipPolygons[0].clipPolygon, PolyType::Subject);
  for (size_t i = 1; i < chiselClipPolygons.size(); ++i)
    clipper_.AddPolygon(chiselClipPolygons[i].clipPolygon, PolyType::Clip);
  clipper_.Execute(ClipType::Union, united_, PolyFillType::NonZero, PolyFillType::NonZero);
  // Blades that fall apart cut with the first piece only.
  clipPolygon = united_.empty() ? chiselClipPolygons[0].clipPolygon : united_[0];
}

void Chisel::ExecuteTouch(float dt) {
  // Speed times dt is the distance allowed this frame: 60 units per second at 1/60 s gives 1 unit,
  // and the wood's speed of 1 gives about 0.017.
  move += motion.ReadTouch(dt * maxSpeedMultiplier * currentSpeed);
  if (move.x == 0 && move.y == 0) return;

  const Vector3 p3 = transform().position();
  const Vector2 p(p3.x, p3.y);
  const Vector2 to = motion.Clamp(p + move);
  const float x = to.x, y = to.y;
  // Taken again after the clamp, so pitch and friction follow the real travel and not what the
  // finger asked for.
  move = to - p;
  checkCollision = true;
  transform().SetPosition({x, y, 0});

  // previousPosition changes only with a cut, so small moves add up: with steps of 0.02 along x
  // the second one reaches 0.04, passes the 0.03 threshold, and its sweep covers both.
  if (y > kNoCutBelowY &&
      (std::abs(previousPosition.x - x) > minClipRange.x || std::abs(previousPosition.y - y) > minClipRange.y)) {
    BuildSweep(previousPosition, {x, y});
    ++cutCount;
    previousPosition = {x, y};
    if (subject) subject->Clip(clipPolygon);
  }

  if (isContactWood) feedback.KeepAlive();

  const float r = std::max(move.y, 0.0f);
  // The pitch is the upward share of the move: 1 up and 3 across gives 0.25. Downward travel
  // counts as 0, and a move straight down leaves the pitch as it was, which also avoids 0 / 0.
  if (move.x != 0 || r != 0) feedback.SetPitch01(r / (r + std::abs(move.x)));

  float len = 0;
  Vector2 d = move;
  len = glm::length(d);
  d = len > VectorExtension::kMinLength ? d / len : Vector2(0);
  // Straight up gives 1, sideways about 0.90 and straight down 0. Update reads it in the next
  // frame, so on the outline the target speed is 0.12, about 0.21 or 1.
  contactWoodFriction = std::pow(Clamp01((glm::dot(d, Vector2(0, 1)) + 1.0f) / 2.0f), 0.15f);

  move = Vector2(0);

  // Maps x from -5..5 to a pan of -0.85..0.85, with 0 in the middle.
  feedback.SetPan(Clamp01((x + 5.0f) / 10.0f) * 1.7f - 0.85f);
}

void Chisel::OnTriggerEnter2D(Collider2D& other) {
  if (other.sceneObject().CompareTag(kWoodTag)) {
    // Further blades entering the wood are only counted; the first one has already started the
    // contact.
    if (woodContacts_++ > 0) return;
    feedback.BeginContact();
    isContactWood = true;
  } else if (other.sceneObject().CompareTag(kPatternTag)) {
    ++patternContacts_;
    isContactPattern = true;
  }
}

void Chisel::OnTriggerStay2D(Collider2D& other) {
  if (!checkCollision || !other.sceneObject().CompareTag(kWoodTag)) return;
  // Allows one pulse request per move, however many blades or physics steps report contact.
  checkCollision = false;
  feedback.Pulse(OptionSetting::turningNormalVibrationMiliseconds, OptionSetting::turningNormalVibrationInterval);
}

void Chisel::OnTriggerExit2D(Collider2D& other) {
  if (other.sceneObject().CompareTag(kWoodTag)) {
    // An exit may arrive after OnDisable has zeroed the counts; at -1, the next enter would bring
    // the count to just 0 with a blade in the wood.
    woodContacts_ = std::max(0, woodContacts_ - 1);
    if (woodContacts_ == 0) {
      feedback.Stop();
      isContactWood = false;
    }
  } else if (other.sceneObject().CompareTag(kPatternTag)) {
    patternContacts_ = std::max(0, patternContacts_ - 1);
    if (patternContacts_ == 0) isContactPattern = false;
  }
  overCutTime = 0;
}

void Chisel::OnDisable() {
  // A hidden chisel hears no contact end: put away inside the wood, it would
  // come back still slowed to the wood's speed and throwing chips in the air.
  woodContacts_ = patternContacts_ = 0;
  isContactWood = isContactPattern = false;
  overCutTime = 0;
  currentSpeed = targetSpeed = kFreeSpeed;
  move = Vector2(0);
  motion.touched = false;
  feedback.Stop();
}

void Chisel::OnDestroy() { feedback.Release(); }

}  // namespace ws
