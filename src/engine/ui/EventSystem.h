#pragma once
// Routes touches to the topmost user-interface element and tells the game
// whether a finger is over the interface.
#include <optional>

#include "engine/Component.h"
#include "engine/Screen.h"

namespace ws {

class EventSystem : public Component {
 public:
  // The scene's event system, or nullptr.
  static EventSystem* current();
  // True when that finger is over an element that blocks touches.
  virtual bool IsPointerOverGameObject(int fingerId) const;
  // Where a visible, interactable element is on screen (pixels from the
  // bottom-left); nullopt when the object is not such an element.
  virtual std::optional<Rect> ScreenRectOf(const SceneObject& object) const;
};

}  // namespace ws
