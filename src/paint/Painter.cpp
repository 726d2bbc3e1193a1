/*
 * Sets a brush's colour and works out the colour of each stamp, stepping a phase along the
 * gradient when there is one.
 */
#include "paint/Painter.h"

#include <cmath>
#include <utility>

#include "engine/Time.h"

namespace ws {

void Painter::SetColor(const Color& color) {
  colorBrush = color;
  // Needed because a gradient takes precedence over the solid colour.
  colorBrushGradient.reset();
}

// The phase is kept, so a new gradient carries on from where paintTime stands.
void Painter::SetColor(const Gradient& gradient) { colorBrushGradient = gradient; }

Color Painter::GetColorGradient() {
  return CycleColor(colorBrushGradient, colorBrush, gradientTimeEvaluator, gradientDuration, Time::deltaTime,
                    paintTime);
}

void Painter::SetTexture(std::shared_ptr<Texture2D> texture) { brushTexture = std::move(texture); }

AnimationCurve Painter::ThereAndBack() { return AnimationCurve{{0, 0, 0, 2}, {0.5f, 1, 2, -2}, {1, 0, -2, 0}}; }

Color Painter::CycleColor(const std::optional<Gradient>& gradient, const Color& solid, const AnimationCurve& evaluator,
                          float duration, float deltaTime, float& paintTime) {
  if (!gradient) return solid;
  // A cycle of no length has nowhere to go.
  const float step = duration > 0 ? deltaTime / duration : 0.0f;
  const float sum = paintTime + (std::isfinite(step) ? step : 0.0f);
  // From 0.98 a step of 0.05 gives 1.03, which restarts at 0, not 0.03.
  paintTime = sum >= 1.0f - 1e-4f ? 0.0f : sum;
  return gradient->Evaluate(evaluator.Evaluate(paintTime));
}

}  // namespace ws
