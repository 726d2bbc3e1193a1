#include "woodturning/Chisel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Haptics.h"
#include "engine/Screen.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/VectorExtension.h"
#include "progress/OptionSetting.h"
#include "util/TouchUtility.h"
#include "woodturning/ChipParticles.h"
#include "woodturning/WoodShapeController.h"

namespace ws {

namespace {
constexpr float kFreeSpeed = 60.0f;
constexpr float kWoodSpeed = 1.0f;
constexpr float kOutlineSlowdown = 0.88f;
constexpr float kNoCutBelowY = -6.3f;
constexpr float kEffectSeconds = 0.5f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

Vector2 Chisel::TouchWorldPoint(Vector2 screen) const {
  if (!mainCamera) return screen;
  const Vector3 w = mainCamera->ScreenToWorldPoint({screen.x, screen.y, cameraDepth});
  return {w.x, w.y};
}

void Chisel::Initiate() {
  if (mainCamera) cameraDepth = -mainCamera->transform().localPosition.z;
  rigidbody2D = GetComponent<Rigidbody2D>();

  chiselClipPolygons.clear();
  float top = std::numeric_limits<float>::lowest();
  for (auto& collider : polygonCollider2DSet) {
    if (!collider) continue;
    chiselClipPolygons.emplace_back().Initialize(*collider, top);
  }
  if (chiselClipPolygons.empty()) top = 0;

  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const Vector2 a = TouchWorldPoint({0, h * 0.125f});
  const Vector2 b = TouchWorldPoint({w, 0});
  const float woodY = subject ? subject->transform().position().y : 0.0f;
  clampPositionX = {a.x, b.x};
  clampPositionY = {a.y + 1.0f, woodY - top + 0.05f};

  currentPitch = targetPitch = minPitch;
  const Vector3 p = transform().position();
  previousPosition = {p.x, p.y};
  cutCount = 0;
}

void Chisel::Teleport(Vector3 position) {
  previousPosition = {position.x, position.y};
  transform().SetPosition(position);
  ++teleports_;
}

void Chisel::StopEffect() {
  if (particlePeel) particlePeel->Stop();
  if (audioSource) audioSource->Stop();
  isEffectActive = false;
}

void Chisel::Update() {
  const float dt = Time::deltaTime;
  if (isEffectActive) {
    currentPitch += Clamp01(25.0f * dt) * (targetPitch - currentPitch);
    if (audioSource) {
      audioSource->volume = std::min(4.0f * contactEffectTime, 1.0f) * maxSoundVolume;
      audioSource->pitch = currentPitch;
    }
    contactEffectTime -= dt;
    if (contactEffectTime < 0) StopEffect();
  }

  if (subject && subject->IsClear()) {
    isContactWood = false;
  } else if (isContactWood && !isEffectActive && contactEffectTime > 0) {
    if (particlePeel) particlePeel->Play();
    if (audioSource) audioSource->Play();
    isEffectActive = true;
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

  // Speed drops fast and recovers slowly.
  speedLerpParam = targetSpeed > currentSpeed ? 5.0f : 40.0f;
  currentSpeed += (targetSpeed - currentSpeed) * Clamp01(dt * speedLerpParam);

  ExecuteTouch(dt);
  vibrateResetTime -= dt;
}

void Chisel::BuildSweep(Vector2 from, Vector2 to) {
  if (chiselClipPolygons.empty()) {
    clipPolygon.clear();
    return;
  }
  for (auto& blade : chiselClipPolygons) blade.BuildClipPolygon(from, to);
  if (chiselClipPolygons.size() == 1) {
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
  if (TouchUtility::Enabled() && TouchUtility::TouchCount() > 0) {
    const Touch& t = TouchUtility::GetTouch(0);
    if (t.phase == TouchPhase::Began) {
      if (TouchUtility::TouchedUI(t.fingerId)) {
        touched = false;
        return;
      }
      previousTouchPoint = TouchWorldPoint(t.position);
      touched = true;
    } else if (touched && (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended)) {
      const Vector2 w = TouchWorldPoint(t.position);
      // Finger travel beyond the speed limit is dropped, not saved up.
      move += VectorExtension::LimitLength(w - previousTouchPoint, dt * maxSpeedMultiplier * currentSpeed);
      previousTouchPoint = w;
      if (t.phase == TouchPhase::Ended) touched = false;
    }
  }

  if (move.x == 0 && move.y == 0) return;

  const Vector3 p3 = transform().position();
  const Vector2 p(p3.x, p3.y);
  float y = std::min(p.y + move.y, clampPositionY.max);
  y = std::max(y, clampPositionY.min);
  float x = std::min(p.x + move.x, clampPositionX.max);
  x = std::max(x, clampPositionX.min);
  move = Vector2(x, y) - p;
  checkCollision = true;
  transform().SetPosition({x, y, 0});

  if (y > kNoCutBelowY &&
      (std::abs(previousPosition.x - x) > minClipRange.x || std::abs(previousPosition.y - y) > minClipRange.y)) {
    BuildSweep(previousPosition, {x, y});
    const unsigned teleportsBefore = teleports_;
    ++cutCount;
    if (subject) subject->Clip(clipPolygon);
    // A cut that clears the log resets it and sends the chisel home; the next sweep
    // must start from there, not from where this one ended.
    if (teleports_ == teleportsBefore) previousPosition = {x, y};
  }

  if (isContactWood) contactEffectTime = kEffectSeconds;

  const float r = std::max(move.y, 0.0f);
  if (move.x != 0 || r != 0) targetPitch = minPitch + Clamp01(r / (r + std::abs(move.x))) * (maxPitch - minPitch);

  float len = 0;
  Vector2 d = move;
  len = glm::length(d);
  d = len > VectorExtension::kMinLength ? d / len : Vector2(0);
  contactWoodFriction = std::pow(Clamp01((glm::dot(d, Vector2(0, 1)) + 1.0f) / 2.0f), 0.15f);

  move = Vector2(0);

  if (isEffectActive && audioSource) audioSource->panStereo = Clamp01((x + 5.0f) / 10.0f) * 1.7f - 0.85f;
}

void Chisel::OnTriggerEnter2D(Collider2D& other) {
  if (other.sceneObject().CompareTag(kWoodTag)) {
    if (woodContacts_++ > 0) return;
    if (audioSource) {
      AudioSource* source = audioSource.Get();
      TweenManager::Instance().KillTarget(source);
      source->Play();
      const float duration = std::max(0.0f, (maxSoundVolume - source->volume) / 1.8f);
      Handle<AudioSource> h = audioSource;
      Tween::To<float>([h] { return h ? h->volume : 0.0f; }, [h](float v) { if (h) h->volume = v; }, maxSoundVolume,
                       duration)
          .SetTarget(source);
    }
    if (particlePeel) particlePeel->Play();
    contactEffectTime = kEffectSeconds;
    isEffectActive = true;
    isContactWood = true;
  } else if (other.sceneObject().CompareTag(kPatternTag)) {
    ++patternContacts_;
    isContactPattern = true;
  }
}

void Chisel::OnTriggerStay2D(Collider2D& other) {
  if (!checkCollision || !other.sceneObject().CompareTag(kWoodTag)) return;
  checkCollision = false;
  if (vibrateResetTime <= 0 && OptionSetting::vibrateEnabled) {
    if (Haptics* haptics = Haptics::Current()) haptics->Vibrate(OptionSetting::turningNormalVibrationMiliseconds);
    vibrateResetTime = OptionSetting::turningNormalVibrationInterval;
  }
}

void Chisel::OnTriggerExit2D(Collider2D& other) {
  if (other.sceneObject().CompareTag(kWoodTag)) {
    woodContacts_ = std::max(0, woodContacts_ - 1);
    if (woodContacts_ == 0) {
      StopEffect();
      isContactWood = false;
    }
  } else if (other.sceneObject().CompareTag(kPatternTag)) {
    patternContacts_ = std::max(0, patternContacts_ - 1);
    if (patternContacts_ == 0) isContactPattern = false;
  }
  overCutTime = 0;
}

void Chisel::OnDestroy() {
  if (audioSource) TweenManager::Instance().KillTarget(audioSource.Get());
}

}  // namespace ws
