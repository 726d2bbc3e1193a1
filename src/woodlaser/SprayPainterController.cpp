/*
 * Passes spray commands on to the shared can and loads the brush material before a stamp is drawn.
 * Without a can the commands do nothing and stamps come out white.
 */
#include "woodlaser/SprayPainterController.h"

#include "engine/Material.h"
#include "level/ColorPainter.h"

namespace ws {

bool SprayPainterController::isPainting() const { return painter && painter->isPainting; }

void SprayPainterController::SetSprayActive(bool flag) {
  if (painter) painter->SetIsPainting(flag);
}

void SprayPainterController::OnPreDraw(const Matrix4x4& matrix) {
  if (!material) return;
  material->SetColor(painter ? painter->GetColorGradient() : Color(1, 1, 1, 1));
  material->SetMatrix("_Matrix", matrix);
}

void SprayPainterController::SetColor(const Gradient& gradient) {
  if (!painter) return;
  // The paint time goes back to 0 with each new colour, so a gradient does not carry on from the
  // time the last one had reached.
  painter->paintTime = 0;
  painter->SetColor(gradient);
}

void SprayPainterController::SetColor(const Color& color) {
  if (!painter) return;
  painter->paintTime = 0;
  painter->SetColor(color);
}

void SprayPainterController::Swing() {
  if (painter) painter->Swing();
}

void SprayPainterController::Scale() {
  if (painter) painter->Scale();
}

}  // namespace ws
