#pragma once
// The brush of the finger spray and of the decals: its size on screen, its
// image and its colour, solid or cycling along a gradient.
#include <memory>
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/Math.h"
#include "engine/Texture2D.h"

namespace ws {

class Painter : public Component {
 public:
  // Side of the square brush on screen, pixels.
  float brushSize = 50;
  // The brush image (a soft dot for spray, the picture for a decal).
  std::shared_ptr<Texture2D> brushTexture;
  // When set, the brush colour cycles along it.
  std::optional<Gradient> colorBrushGradient;
  // The solid colour, used while no gradient is set.
  Color colorBrush{1, 1, 1, 1};
  // Cycle phase (0..1) to position on the gradient.
  AnimationCurve gradientTimeEvaluator = ThereAndBack();
  // Seconds of painting for one cycle of the gradient.
  float gradientDuration = 1;
  // Phase of the cycle, 0..1.
  float paintTime = 0;

  // A solid colour; drops the gradient.
  void SetColor(const Color& color);
  // A gradient; the solid colour stays stored for later.
  void SetColor(const Gradient& gradient);
  // The colour of this frame's stamp; call once per stamp. With a gradient the phase moves
  // on by the frame time (Time::deltaTime) over gradientDuration, so it stands still while
  // nothing is painted.
  Color GetColorGradient();
  void SetTexture(std::shared_ptr<Texture2D> texture);

  // The colour rule, shared with the spray can: the solid colour without a gradient;
  // otherwise `paintTime` moves on by deltaTime / duration and a sum reaching 1 starts the
  // cycle again at exactly 0 (the overshoot is dropped; a sum within 1e-4 of 1 counts as 1,
  // so float drift over a cycle of frames never leaves a stray frame at the end colour).
  // Phase 0..1 to the gradient's start, its end at half the cycle and back to its start,
  // in straight lines: the colour runs on without the jump a wrap from end to start makes.
  static AnimationCurve ThereAndBack();
  static Color CycleColor(const std::optional<Gradient>& gradient, const Color& solid, const AnimationCurve& evaluator,
                          float duration, float deltaTime, float& paintTime);
};

}  // namespace ws
