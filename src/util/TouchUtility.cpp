#include "util/TouchUtility.h"

#include "engine/Log.h"
#include "engine/ui/EventSystem.h"

namespace ws {

bool TouchUtility::TouchedUI(int fingerId) {
  EventSystem* es = EventSystem::current();
  if (!es) {
    static bool said = false;
    if (!said) log::warn("TouchUtility: no event system in the scene; touches never hit the interface");
    said = true;
    return false;
  }
  return es->IsPointerOverGameObject(fingerId);
}

}  // namespace ws
