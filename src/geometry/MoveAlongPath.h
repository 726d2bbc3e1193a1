#pragma once
// Walks a point along an open polyline by distances, segment by segment.
#include <vector>

#include "engine/Math.h"

namespace ws {

class MoveAlongPath {
 public:
  std::vector<Vector2> points;  // the path; at least two points
  Vector2 currentPosition{0.0f};
  Vector2 startPoint{0.0f};  // ends of the segment being travelled
  Vector2 endPoint{0.0f};
  Vector2 currentDirection{0.0f};  // unit direction of that segment
  float remainingLength = 0.0f;    // left on the current segment
  float currentLength = 0.0f;      // travelled on the current segment
  bool isCompleted = false;
  int pointCount = 0;  // taken at SetAsStartPoint
  int currentIndex = 0;
  int nextIndex = 0;

  MoveAlongPath() = default;
  explicit MoveAlongPath(std::vector<Vector2> path) : points(std::move(path)) {}

  // Puts the walker on the first point, heading for the second.
  void SetAsStartPoint();
  // Advances by `distance` (same units as the points); returns the distance actually
  // advanced, less than asked when the end is reached, 0 once completed (and,
  // with a warning, 0 before SetAsStartPoint).
  float Move(float distance);
};

}  // namespace ws
