#pragma once
// The spray can: its colour (solid or cycling along a gradient, by the
// painter's rule), its label, its visible spray and hiss while painting,
// haptic ticks, and the little bounce and swing that make it feel alive.
// Its transform is the projector the brush is cast from (+z at the piece).
#include <memory>
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ProcessValues.h"
#include "engine/Texture2D.h"
#include "paint/Painter.h"

namespace ws {

class AudioSource;
class Material;
class SprayCanSkin;
class ToolParticles;

class ColorPainter : public Component {
 public:
  // The spray image cast through the can's cone.
  std::shared_ptr<Texture2D> brushTexture;
  Handle<SprayCanSkin> canSkin;
  Handle<ToolParticles> sprayParticleSystem;
  // The hiss; optional.
  Handle<AudioSource> sfx;
  // The painter's there-and-back rule (Painter::ThereAndBack).
  AnimationCurve gradientTimeEvaluator = Painter::ThereAndBack();
  // Seconds of painting for one cycle of a gradient.
  float gradientDuration = 1;
  std::optional<Gradient> colorBrushGradient;
  Color colorBrush{1, 1, 1, 1};
  float paintTime = 0;
  bool isPainting = false;
  // Its "_Color" follows the paint, so the spray looks like the paint.
  std::shared_ptr<Material> sprayParticleMaterial;
  // The can's body, swung when idle.
  Handle<SceneObject> bodyPivot;
  // 0..1 over the swing to a share of the swing's angle (out and back).
  AnimationCurve swingCurve = AnimationCurve::Linear(0, 0, 1, 1);
  float swingDuration = 1;
  // The can's cone (BrushStamp::ProjectorMatrix), set when first activated.
  Matrix4x4 projectionMatrix{1};
  // A colour has been set.
  bool isReady = false;
  // Seconds until the next haptic tick; shared by all cans.
  static inline float vibrationResetTime = -1;
  static inline ProcessValue vibrationResetTimeReset_{vibrationResetTime};

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Starts or stops the spray, its sound and (on start) one haptic tick; nothing if unchanged.
  void SetIsPainting(bool flag);
  // A gradient: the label shows it, the can bounces.
  void SetColor(const Gradient& gradient);
  // A solid colour: drops the gradient, the label shows it, the can bounces.
  void SetColor(const Color& color);
  // The colour of this frame's stamp (the painter's rule); also tints the spray.
  Color GetColorGradient();
  void SetTexture(std::shared_ptr<Texture2D> texture);
  // Turns the body -12 degrees about its z and back, by swingCurve.
  void Swing();
  // Shrinks to nothing in 0.1 s and grows back in 0.25 s.
  void Scale();
  // One haptic tick of sprayVibrationMiliseconds, when vibration is on.
  void Vibrate();
};

}  // namespace ws
