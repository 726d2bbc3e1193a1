/*
 * Asks the active scene's PointerOverUI, looked up afresh on each call, about a finger.
 */
#include "util/TouchUtility.h"

#include "engine/Log.h"
#include "engine/PointerOverUI.h"
#include "engine/Scene.h"

namespace ws {

bool TouchUtility::TouchedUI(int fingerId) {
  Scene* scene = Scene::Active();
  const PointerOverUI* es = scene ? scene->FindObjectOfType<PointerOverUI>() : nullptr;
  if (!es) {
    // Static, so a missing PointerOverUI is logged once, not on each call.
    static bool said = false;
    if (!said) log::warn("TouchUtility: no event system in the scene; touches never hit the interface");
    said = true;
    return false;
  }
  return es->IsPointerOverGameObject(fingerId);
}

}  // namespace ws
