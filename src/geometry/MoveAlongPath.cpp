/*
 * Moves a walker along its points, carrying leftover distance from one segment into the next.
 * SetAsStartPoint must run before Move and again after points change, since it takes the point
 * count and first segment that Move relies on.
 */
#include "geometry/MoveAlongPath.h"

#include "engine/Log.h"
#include "geometry/VectorExtension.h"

namespace ws {

void MoveAlongPath::SetAsStartPoint() {
  pointCount = static_cast<int>(points.size());
  isCompleted = false;
  currentIndex = 0;
  nextIndex = 1;
  currentLength = 0.0f;
  if (pointCount < 2) {
    // Nothing to travel: a walker on a single point is already at its end.
    log::warn("MoveAlongPath: a path needs two points, got {}", pointCount);
    currentPosition = startPoint = endPoint = pointCount == 1 ? points[0] : Vector2(0.0f);
    currentDirection = Vector2(0.0f);
    remainingLength = 0.0f;
    isCompleted = true;
    return;
  }
  currentPosition = startPoint = points[0];
  endPoint = points[1];
  remainingLength = glm::length(endPoint - startPoint);
  currentDirection = VectorExtension::Unit(endPoint - startPoint);
}

float MoveAlongPath::Move(float distance) {
  if (isCompleted) return 0.0f;
  // Before SetAsStartPoint (or after the points shrank) the indices point nowhere in `points`.
  if (pointCount < 2 || pointCount > static_cast<int>(points.size())) {
    log::warn("MoveAlongPath: Move before SetAsStartPoint; the walker stays put");
    return 0.0f;
  }
  float advanced = 0.0f;
  // On points (0,0), (3,0), (3,4), Move(5) uses up 3, goes 2 into the next segment and stops at
  // (3,2). A distance equal to remainingLength stops on the corner; the next positive move turns
  // it.
  if (distance > remainingLength) {
    do {
      advanced += remainingLength;
      distance -= remainingLength;
      ++currentIndex;
      ++nextIndex;
      if (nextIndex >= pointCount) {
        nextIndex = 0;
        isCompleted = true;
        currentPosition = points[static_cast<size_t>(pointCount - 1)];
        return advanced;
      }
      startPoint = points[static_cast<size_t>(currentIndex)];
      endPoint = points[static_cast<size_t>(nextIndex)];
      // Zero-length segments are passed within this loop, since the distance still left exceeds
      // their 0, so no direction is taken from a repeated point.
      remainingLength = glm::length(endPoint - startPoint);
    } while (distance > remainingLength);
    currentDirection = VectorExtension::Unit(endPoint - startPoint);
    currentLength = 0.0f;
  }
  remainingLength -= distance;
  currentLength += distance;
  currentPosition = startPoint + currentDirection * currentLength;
  return advanced + distance;
}

}  // namespace ws
