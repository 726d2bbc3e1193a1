#pragma once
// Fades and gates a whole subtree of the interface: alpha multiplies every
// graphic below it, interactable switches its selectables, blocksRaycasts
// lets touches through. Groups above combine unless ignoreParentGroups.
#include "engine/Component.h"

namespace ws {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The combined state of the enabled groups on the object and its ancestors.
  static State Of(const SceneObject& object);
};

}  // namespace ws
