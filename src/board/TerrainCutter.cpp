/*
 * Turns a stroke or a point into an integer outline and tells which blocks it may touch. Both
 * BuildVertices overloads store the end points and isSinglePoint, which GetBounds and
 * CheckBlockOverlapping read, so a shape has to be built before they are asked. A stroke also
 * renews touchLine, whose angle turns later circles too.
 */
#include "board/TerrainCutter.h"

#include <cmath>

#include "board/DestructibleTerrain.h"
#include "geometry/PolygonExtension.h"
#include "geometry/VectorExtension.h"

namespace ws {

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kFiveSevenths = 5.0f / 7.0f;
// Beyond a block's half diagonal from the centre no circle can touch it.
constexpr float kHalfDiagonal = 0.70710678f;

}  // namespace

TerrainCutter::TouchLineOverlapCheck TerrainCutter::TouchLineOverlapCheck::From(Vector2 p1, Vector2 p2) {
  TouchLineOverlapCheck line;
  const Vector2 d = p2 - p1;
  const float length = glm::length(d);
  if (length > VectorExtension::kMinLength) {
    line.a = -d.y / length;
    line.b = d.x / length;
    line.c = -(line.a * p1.x + line.b * p1.y);
  }
  line.angle = std::atan2(d.y, d.x) * kDegrees;
  const float phi = d.x / d.y < 0 ? line.angle : -line.angle;
  // Runs from about 0.505 for a stroke along an axis to 0.714 at 45 degrees, so the margin is 1.98
  // to 1.4 block sizes and the division never meets zero.
  line.dividend = std::abs(std::cos((phi + 45.0f) * kDeg2Rad) * kFiveSevenths);
  return line;
}

void TerrainCutter::Start() { radius = diameter * 0.5f; }

void TerrainCutter::AddPoint(Vector2 around, int k) {
  // k = 0 lies right of the stroke and growing k turns clockwise: with 10 segments, k = 5 is the
  // left side.
  const float t = (touchLine.angle + 270.0f - (360.0f / static_cast<float>(segmentCount)) * static_cast<float>(k)) *
                  kDeg2Rad;
  vertices.push_back(PolygonExtension::ToVector2i(around + radius * Vector2(std::cos(t), std::sin(t))));
}

void TerrainCutter::BuildVertices(Vector2 begin, Vector2 end) {
  previousPosition = begin;
  currentPosition = end;
  isSinglePoint = false;
  vertices.clear();
  touchLine = TouchLineOverlapCheck::From(begin, end);
  const int half = segmentCount / 2;
  for (int k = 0; k <= half; ++k) AddPoint(begin, k);
  // Index half occurs at both ends, which makes the straight side; 10 segments give 6 + 6 points.
  for (int k = half; k <= segmentCount; ++k) AddPoint(end, k);
}

void TerrainCutter::BuildVertices(Vector2 center) {
  previousPosition = currentPosition = center;
  isSinglePoint = true;
  vertices.clear();
  // Stops short of segmentCount, which would repeat the first point.
  for (int k = 0; k < segmentCount; ++k) AddPoint(center, k);
}

bool TerrainCutter::Clip(Vector2 center) {
  BuildVertices(center);
  bool result = false;
  if (terrain) terrain->ExecuteClip(*this, ClipType::Difference, result);
  return result;
}

ClipBounds TerrainCutter::GetBounds() const {
  const Vector2 r(radius);
  return {glm::min(previousPosition, currentPosition) - r, glm::max(previousPosition, currentPosition) + r};
}

bool TerrainCutter::CheckBlockOverlapping(Vector2 p, float size) const {
  if (!isSinglePoint)
    return std::abs(touchLine.a * p.x + touchLine.b * p.y + touchLine.c) - radius - size / touchLine.dividend < 0;
  const Vector2 d = p - currentPosition;
  const float distance2 = glm::dot(d, d);
  // The second test catches the blocks a circle wider than about 0.7 blocks reaches
  // beyond the first one's reach.
  const float reach = radius + size * kHalfDiagonal;
  // For size 1 the first test reaches 1.41; radius 1.2 needs 1.91.
  return distance2 < 2 * size * size || distance2 < reach * reach;
}

}  // namespace ws
