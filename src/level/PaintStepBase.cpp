/*
 * Guards painting steps against missing textures and brings a step's screen back after a short
 * pause.
 */
#include "level/PaintStepBase.h"

#include <typeinfo>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "util/DelayedCall.h"
#include "util/SingletonComponent.h"

namespace ws {

bool PaintStepBase::HasTextures() const {
  if (mainTexture && tempTexture && cachedTexture) return true;
  // One flag serves all painting steps, so only the first to fail is logged.
  static bool said = false;
  if (!said) log::error("{}: no paint textures were handed over", PlainTypeName(typeid(*this)));
  said = true;
  return false;
}

void PaintStepBase::ShowScreenAfterPause(const Handle<SceneObject>& screen) {
  if (!screen) return;
  screen->SetActive(false);
  // The handle is tested again because the screen may be destroyed during the pause.
  StartCoroutine(DelayScaled(kScreenDelay, [screen] {
    if (screen) screen->SetActive(true);
  }));
}

}  // namespace ws
