#pragma once
// Routes touches to the topmost user-interface element and tells the game
// whether a finger is over the interface.
#include "engine/Component.h"

namespace ws {

class EventSystem : public Component {
 public:
  // The scene's event system, or nullptr.
  static EventSystem* current();
  // True when that finger is over an element that blocks touches.
  virtual bool IsPointerOverGameObject(int fingerId) const;
};

}  // namespace ws
