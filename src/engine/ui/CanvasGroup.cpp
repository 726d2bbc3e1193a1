/*
 * Climbs from the object to its topmost ancestor, multiplying alphas and and-ing flags; an enabled
 * group that ignores its parents still counts itself, then ends the climb.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace ws {

CanvasGroup::State CanvasGroup::Of(const SceneObject& object) {
  State s;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->sceneObject().GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    if (g->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace ws
