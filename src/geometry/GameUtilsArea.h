#pragma once
// The error measure of both scorings (the lathe's profile, the laser's board):
// the clipping results' rings measured with MathExtension::Area.
#include "geometry/IntPolygon.h"

namespace ws::GameUtils {

// Sum of MathExtension::Area over `rings`, each closed (first point repeated) before it is
// measured: twice the enclosed area, whatever point a ring starts on. A hole (a clockwise
// ring, as the clipper returns them) takes its area away from the ring around it.
float SumRingAreas(const IntPolygons& rings);

}  // namespace ws::GameUtils
