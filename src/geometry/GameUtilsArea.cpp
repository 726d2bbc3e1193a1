#include "geometry/GameUtilsArea.h"

#include <vector>

#include "geometry/MathExtension.h"
#include "geometry/PolygonExtension.h"

namespace ws::GameUtils {

double SignedArea2(const IntPolygon& ring) {
  double sum = 0;
  for (size_t i = 0, n = ring.size(); i < n; ++i) {
    const IntPoint& a = ring[i];
    const IntPoint& b = ring[(i + 1) % n];
    sum += static_cast<double>(a.x) * static_cast<double>(b.y) - static_cast<double>(b.x) * static_cast<double>(a.y);
  }
  return sum;
}

float SumRingAreas(const IntPolygons& rings) {
  std::vector<Vector2> points;
  float sum = 0;
  for (const IntPolygon& ring : rings) {
    // Area leaves out the closing pair; without the repeated first point one edge of the
    // ring would be missing and the sum would depend on where the clipper starts it.
    PolygonExtension::ToVector2List(ring, points, /*closed=*/true);
    // Area has no sign: a hole counted as material would double the error of a cut
    // that leaves the other shape wholly inside.
    const float area = MathExtension::Area(points);
    sum += SignedArea2(ring) < 0 ? -area : area;
  }
  return sum;
}

}  // namespace ws::GameUtils
