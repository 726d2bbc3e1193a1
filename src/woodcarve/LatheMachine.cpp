/*
 * Spreads one tool position over three slides, each following a single coordinate and keeping the
 * other two from its recorded pose. Initiate must run before SetLathePosition, or the kept
 * coordinates are zero.
 */
#include "woodcarve/LatheMachine.h"

#include "engine/SceneObject.h"

namespace ws {

void LatheMachine::Initiate() {
  if (translatorZ) defaultZ = translatorZ->transform().localPosition;
  if (translatorX) defaultX = translatorX->transform().localPosition;
  if (translatorY) defaultY = translatorY->transform().localPosition;
}

void LatheMachine::SetLathePosition(const Vector3& p) {
  if (translatorZ) translatorZ->transform().localPosition = {defaultZ.x, defaultZ.y, p.z};
  if (translatorX) translatorX->transform().localPosition = {p.x, defaultX.y, defaultX.z};
  if (translatorY) translatorY->transform().localPosition = {defaultY.x, p.y, defaultY.z};
}

}  // namespace ws
