/*
 * Runs a spray can: SetColor picks the paint and marks the can ready, SetIsPainting switches spray
 * and sound, and GetColorGradient supplies the paint colour and tints the spray with it. While
 * painting, Update gives haptic ticks on a countdown shared by all cans. Scale and Swing animate
 * separate transforms, each registered as its tween's target so that a restart or OnDestroy can
 * stop them.
 */
#include "level/ColorPainter.h"

#include "engine/Haptics.h"
#include "engine/Material.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"
#include "engine/audio/AudioSource.h"
#include "level/ToolParticles.h"
#include "paint/BrushStamp.h"
#include "paint/Painter.h"
#include "paint/SprayCanSkin.h"
#include "progress/OptionSetting.h"

namespace ws {

namespace {
constexpr float kSwingDegrees = -12;
const int& ColorId() {
  // The property is looked up once, on the first call.
  static const int id = Shader::PropertyToID("_Color");
  return id;
}
}  // namespace

void ColorPainter::Awake() { projectionMatrix = BrushStamp::ProjectorMatrix(); }

void ColorPainter::Update() {
  vibrationResetTime -= Time::deltaTime;
  // The countdown also runs while idle, but only a tick given while painting restarts it.
  if (isPainting && vibrationResetTime < 0) {
    Vibrate();
    vibrationResetTime = OptionSetting::sprayVibrationInterval;
  }
}

void ColorPainter::OnDestroy() {
  TweenManager::Instance().KillTarget(&transform());
  if (bodyPivot) TweenManager::Instance().KillTarget(&bodyPivot->transform());
}

void ColorPainter::SetIsPainting(bool flag) {
  // Repeated calls with the same flag must not restart the sound or add a tick.
  if (flag == isPainting) return;
  isPainting = flag;
  if (flag) {
    if (sprayParticleSystem) sprayParticleSystem->Play();
    if (sfx) sfx->Play();
    Vibrate();
  } else {
    if (sprayParticleSystem) sprayParticleSystem->Stop();
    if (sfx) sfx->Stop();
  }
}

void ColorPainter::SetColor(const Gradient& gradient) {
  isReady = true;
  colorBrushGradient = gradient;
  if (canSkin) canSkin->GenerateTexture(gradient);
  Scale();
}

void ColorPainter::SetColor(const Color& color) {
  isReady = true;
  colorBrush = color;
  // A gradient left here would still be handed to CycleColor along with the solid colour.
  colorBrushGradient.reset();
  if (canSkin) canSkin->GenerateTexture(color);
  Scale();
}

Color ColorPainter::GetColorGradient() {
  const Color c = Painter::CycleColor(colorBrushGradient, colorBrush, gradientTimeEvaluator, gradientDuration,
                                      Time::deltaTime, paintTime);
  if (sprayParticleMaterial) sprayParticleMaterial->SetColor(ColorId(), c);
  return c;
}

void ColorPainter::SetTexture(std::shared_ptr<Texture2D> texture) { brushTexture = std::move(texture); }

void ColorPainter::Swing() {
  if (!bodyPivot) return;
  Transform* pivot = &bodyPivot->transform();
  TweenManager::Instance().KillTarget(pivot);
  const Quaternion start = pivot->localRotation;
  Handle<SceneObject> body = bodyPivot;
  float angle = 0;
  // The tween runs on an angle from 0, applied on top of the `start` rotation; a curve value of
  // 0.5 gives -6 degrees.
  Tween::To<float>([angle]() mutable { return angle; },
                   [body, start](float degrees) {
                     if (body)
                       body->transform().localRotation = start * glm::angleAxis(degrees * kDeg2Rad, Vector3(0, 0, 1));
                   },
                   kSwingDegrees, swingDuration)
      .SetEase(swingCurve)
      .SetTarget(pivot);
}

void ColorPainter::Scale() {
  Transform* t = &transform();
  // Two bounces would fight over localScale. Because the second leg ends at a fixed scale of 1, a
  // bounce cut short at 0.4 still leads back to full size.
  TweenManager::Instance().KillTarget(t);
  Handle<ColorPainter> self(this);
  auto get = [self] { return self ? self->transform().localScale : Vector3(1); };
  auto set = [self](Vector3 s) {
    if (self) self->transform().localScale = s;
  };
  Sequence::Create()
      .Append(Tween::To<Vector3>(get, set, Vector3(0), 0.1f))
      .Append(Tween::To<Vector3>(get, set, Vector3(1), 0.25f))
      .SetTarget(t);
}

void ColorPainter::Vibrate() {
  if (!OptionSetting::vibrateEnabled) return;
  if (Haptics* haptics = Haptics::Current()) haptics->Vibrate(OptionSetting::sprayVibrationMiliseconds);
}

}  // namespace ws
