/*
 * Prepares a closed outline and joins it to the entry line as one path. ShapePoints closes the
 * ring, which FindIntersection and Build count on: edges are taken between neighbouring points
 * only, with no wrap from last to first.
 */
#include "board/RouterPath.h"

#include "geometry/MathExtension.h"
#include "geometry/PolygonExtension.h"

namespace ws {

std::vector<Vector2> RouterPath::ShapePoints(std::span<const Vector2> outline, float scale) {
  IntPolygon ring;
  ring.reserve(outline.size());
  for (Vector2 p : outline) ring.push_back(PolygonExtension::ToVector2i(scale * p));
  std::vector<Vector2> points = PolygonExtension::ToVector2List(ring, false, true);
  MathExtension::Simplify(points, kSimplifyTolerance);
  if (!points.empty()) points.push_back(points.front());
  return points;
}

bool RouterPath::FindIntersection(std::span<const Vector2> shapePoints, Vector2 pa, Vector2 pb, Vector2& finalIts,
                                  int& idx) {
  finalIts = Vector2(0);
  idx = 0;
  float nearest = 0;
  for (size_t i = 1; i < shapePoints.size(); ++i) {
    Vector2 p;
    float u, v;
    if (!MathExtension::SegmentIntersection(shapePoints[i], shapePoints[i - 1], pa, pb, p, u, v)) continue;
    const float distance = glm::length(p - pa);
    // Edges are numbered from 1, so an idx of 0 means nothing has been found yet and the first hit
    // is taken whatever its distance.
    if (idx != 0 && distance >= nearest) continue;
    nearest = distance;
    finalIts = p;
    idx = static_cast<int>(i);
  }
  return idx != 0;
}

std::vector<Vector2> RouterPath::Build(std::span<const Vector2> shapePoints, float boardWidth) {
  const Vector2 entry = EntryStart(boardWidth);
  Vector2 x;
  int k;
  if (!FindIntersection(shapePoints, entry, Vector2(0), x, k)) return {};
  const size_t n = shapePoints.size();
  std::vector<Vector2> path;
  path.reserve(n + 2);
  path.push_back(entry);
  path.push_back(x);
  for (size_t i = static_cast<size_t>(k); i < n; ++i) path.push_back(shapePoints[i]);
  // Index 0 is skipped because it repeats the last point. With 5 points and k = 3 the path is E,
  // X, 3, 4, 1, 2, X.
  for (size_t i = 1; i < static_cast<size_t>(k); ++i) path.push_back(shapePoints[i]);
  path.push_back(x);
  return path;
}

}  // namespace ws
