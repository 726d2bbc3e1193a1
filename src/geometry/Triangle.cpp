#include "geometry/Triangle.h"

#include <cassert>

namespace ws {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

Vector2 Xy(const Vector3& v) { return {v.x, v.y}; }

}  // namespace

bool Triangle::TriangleContainsPoint(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
  const float d1 = Cross(b - a, p - a);
  const float d2 = Cross(c - b, p - b);
  const float d3 = Cross(a - c, p - c);
  return (d1 > 0.0f && d2 > 0.0f && d3 > 0.0f) || (d1 < 0.0f && d2 < 0.0f && d3 < 0.0f);
}

bool Triangle::TriangleIsClockwise(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - a) <= 0.0f; }

void Triangle::Triangulate(std::span<const Vector3> vertices, int begin, int end, std::vector<int>& triangles) {
  assert(begin >= 0 && end <= static_cast<int>(vertices.size()) && "Triangulate range outside the vertices");
  const int n = end - begin;
  if (n < 3) return;
  if (n == 3) {
    triangles.insert(triangles.end(), {begin, begin + 1, begin + 2});
    return;
  }
  // Reused between calls: surfaces are rebuilt after every cut.
  thread_local std::vector<char> removed;
  removed.assign(static_cast<size_t>(n), 0);
  auto isRemoved = [&](int i) { return removed[static_cast<size_t>(i - begin)] != 0; };
  auto following = [&](int i) {
    do {
      i = i + 1 == end ? begin : i + 1;
    } while (isRemoved(i));
    return i;
  };

  int remaining = n;
  int prev = begin, cur = begin + 1, next = begin + 2;
  const int maxIterations = 5 * n + 1;
  for (int iteration = 0; iteration < maxIterations; ++iteration) {
    const Vector2 a = Xy(vertices[prev]), b = Xy(vertices[cur]), c = Xy(vertices[next]);
    bool ear = TriangleIsClockwise(a, b, c);
    for (int k = begin; ear && k < end; ++k) {
      if (k == prev || k == cur || k == next || isRemoved(k)) continue;
      if (TriangleContainsPoint(a, b, c, Xy(vertices[k]))) ear = false;
    }
    if (ear) {
      triangles.insert(triangles.end(), {prev, cur, next});
      if (remaining == 3) return;
      removed[static_cast<size_t>(cur - begin)] = 1;
      --remaining;
      cur = next;
    } else {
      prev = cur;
      cur = next;
    }
    next = following(next);
  }
}

}  // namespace ws
