#pragma once
// The router over the board: a bridge that runs along the board (z), a carriage
// that runs across it (x) and a spindle that rises and falls (y). Each slide
// follows one coordinate of the tool's position; the others stay where the
// model put them.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class LatheMachine : public Component {
 public:
  Handle<SceneObject> translatorX;
  Handle<SceneObject> translatorY;
  Handle<SceneObject> translatorZ;
  // The slides' local positions as the model set them, taken by Initiate.
  Vector3 defaultX{0};
  Vector3 defaultY{0};
  Vector3 defaultZ{0};

  void Initiate();
  // The bit over `p` (the router's own space: where the slides' zero is).
  void SetLathePosition(const Vector3& p);
};

}  // namespace ws
