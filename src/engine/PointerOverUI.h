#pragma once
// What the game asks of the interface layer about a finger, without depending
// on it: the interface's event system is a component of this kind.
#include "engine/Component.h"

namespace ws {

class PointerOverUI : public Component {
 public:
  // True when that finger is over an element that blocks touches.
  virtual bool IsPointerOverGameObject(int fingerId) const = 0;
};

}  // namespace ws
