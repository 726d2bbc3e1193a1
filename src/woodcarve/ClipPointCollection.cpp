/*
 * Lays out a square grid of points and counts those a circle has covered. Until Spawn runs both
 * counts are zero, which already reads as clear.
 */
#include "woodcarve/ClipPointCollection.h"

#include "engine/Log.h"

namespace ws {

namespace {
// A grid this wide already asks for more points than a board could ever hold.
constexpr int kMaxResolution = 1024;
}  // namespace

void ClipPointCollection::Spawn() {
  int n = resolution;
  if (n < 0 || n > kMaxResolution) {
    log::warn("ClipPointCollection: resolution {} out of 0..{}; no check points", n, kMaxResolution);
    n = 0;
  }
  count = n * n;
  clipCount = 0;
  points.assign(static_cast<size_t>(count), Vector2(0));
  clipBuffers.assign(static_cast<size_t>(count), false);
  // Stored row by row: with n = 10, column 3 of row 2 is index 23.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      points[static_cast<size_t>(i + n * j)] = offset + Vector2(static_cast<float>(i), static_cast<float>(j)) * padding;
}

void ClipPointCollection::Clip(Vector2 point, float radius) {
  const float r2 = radius * radius;
  for (size_t k = 0; k < points.size(); ++k) {
    // Skipping marked points counts each one once, so clipCount can't pass count.
    if (clipBuffers[k]) continue;
    const Vector2 d = points[k] - point;
    if (glm::dot(d, d) < r2) {
      clipBuffers[k] = true;
      ++clipCount;
    }
  }
}

}  // namespace ws
