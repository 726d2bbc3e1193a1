#pragma once
// One target piece as the game hands it around: its id, its outline and the
// template that builds its PatternContructor object tree.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "level/LevelInput.h"

namespace ws {

// Its id (the LevelInput's) is also the name of the object the template builds.
struct PatternTemplate : LevelInput {
  // The outline in the log's collider frame (x along the axis, y = -radius), first and
  // last points on the axis: the points of the template's edge collider.
  std::vector<Vector2> points;
  // Builds the PatternContructor object (collider child and the two drawing halves).
  Template create;
};

}  // namespace ws
