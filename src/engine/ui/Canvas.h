#pragma once
// A user-interface canvas: the root of a tree of UI rectangles.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class Canvas : public Component {
 public:
  // The camera a world-space or camera-space canvas is drawn with.
  Handle<Camera> worldCamera;
  // Drawing order among canvases.
  int sortingOrder = 0;
};

}  // namespace ws
