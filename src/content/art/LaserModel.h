#pragma once
// The laser heads of the woodlaser mode, built from simple solids: a chunky steel
// head with a coloured housing, a glowing nozzle and a beam of three nested
// glowing tubes that scroll. The head's origin is the nozzle's tip; the beam leans
// back 20 degrees from straight down, as the cut step holds it.
#include "engine/Scene.h"

namespace ws {

class LaserModel {
 public:
  // Laser `index` (0 .. 3) of the catalogue, as a template named `id`.
  static Template Of(int index, const std::string& id);
};

}  // namespace ws
