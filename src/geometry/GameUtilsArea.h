#pragma once
// The error measure of both scorings (the lathe's profile, the laser's board):
// the clipping results' rings measured with MathExtension::Area; and the ring
// orientation every clipper result is read by.
#include "geometry/IntPolygon.h"

namespace ws::GameUtils {

// Sum of MathExtension::Area over `rings`, each closed (first point repeated) before it is
// measured: twice the enclosed area, whatever point a ring starts on. A hole (a clockwise
// ring, as the clipper returns them) takes its area away from the ring around it.
float SumRingAreas(const IntPolygons& rings);

// Twice the signed area of `ring` in the integer space, exact for clip coordinates:
// positive counter-clockwise (y up), so the clipper's outer rings are positive and its
// holes negative.
double SignedArea2(const IntPolygon& ring);

}  // namespace ws::GameUtils
