#pragma once
// The box around a clip shape, board units.
#include "engine/Math.h"

namespace ws {

struct ClipBounds {
  Vector2 lowerPoint{0};
  Vector2 upperPoint{0};
};

}  // namespace ws
