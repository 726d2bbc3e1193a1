#pragma once
// Clips the drawing and the touches of everything below it to its
// rectangle's bounds on screen (the viewport of a scroll row).
#include "engine/Component.h"

namespace ws {

class RectMask2D : public Component {};

}  // namespace ws
