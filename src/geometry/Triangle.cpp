#include "geometry/Triangle.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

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

namespace {

// Ear clipping over ring positions 0 .. n-1, vertex index at(i) each.
template <class At>
void EarClip(std::span<const Vector3> vertices, int n, At at, std::vector<int>& triangles) {
  if (n < 3) return;
  if (n == 3) {
    triangles.insert(triangles.end(), {at(0), at(1), at(2)});
    return;
  }
  // Reused between calls: surfaces are rebuilt after every cut.
  thread_local std::vector<char> removed;
  removed.assign(static_cast<size_t>(n), 0);
  auto following = [&](int i) {
    do {
      i = i + 1 == n ? 0 : i + 1;
    } while (removed[static_cast<size_t>(i)]);
    return i;
  };

  int remaining = n;
  int prev = 0, cur = 1, next = 2;
  const int maxIterations = 5 * n + 1;
  for (int iteration = 0; iteration < maxIterations; ++iteration) {
    const Vector2 a = Xy(vertices[at(prev)]), b = Xy(vertices[at(cur)]), c = Xy(vertices[at(next)]);
    bool ear = Triangle::TriangleIsClockwise(a, b, c);
    for (int k = 0; ear && k < n; ++k) {
      if (k == prev || k == cur || k == next || removed[static_cast<size_t>(k)]) continue;
      if (Triangle::TriangleContainsPoint(a, b, c, Xy(vertices[at(k)]))) ear = false;
    }
    if (ear) {
      triangles.insert(triangles.end(), {at(prev), at(cur), at(next)});
      if (remaining == 3) return;
      removed[static_cast<size_t>(cur)] = 1;
      --remaining;
      cur = next;
    } else {
      prev = cur;
      cur = next;
    }
    next = following(next);
  }
}

// Whether M lies inside the corner a -> p -> b of a clockwise ring (its inside on the right).
bool CornerOpensTowards(Vector2 a, Vector2 p, Vector2 b, Vector2 m) {
  const bool afterOut = Cross(b - p, m - p) <= 0;  // clockwise from the outgoing edge
  const bool beforeIn = Cross(a - p, m - p) >= 0;  // counter-clockwise from the incoming one
  return Cross(p - a, b - p) <= 0 ? afterOut && beforeIn : afterOut || beforeIn;
}

// Splices the hole vertices[begin .. end-1] into `ring` through a bridge from its
// rightmost vertex M to a ring vertex P that M can see: ..., P, M, hole..., M, P, ...
void Bridge(std::span<const Vector3> vertices, int begin, int end, std::vector<int>& ring) {
  int m = begin;
  for (int i = begin; i < end; ++i)
    if (vertices[i].x > vertices[m].x) m = i;
  const Vector2 pm = Xy(vertices[m]);
  // The nearest ring edge the ray from M along +x meets.
  const size_t n = ring.size();
  float bestX = std::numeric_limits<float>::max();
  size_t bridge = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = Xy(vertices[ring[i]]), b = Xy(vertices[ring[(i + 1) % n]]);
    if ((a.y > pm.y) == (b.y > pm.y)) continue;
    const float x = a.x + (pm.y - a.y) / (b.y - a.y) * (b.x - a.x);
    if (x < pm.x || x >= bestX) continue;
    bestX = x;
    bridge = a.x > b.x ? i : (i + 1) % n;
  }
  // A ring vertex inside the triangle (M, the hit, P) would hide P: take the one
  // nearest in angle to the ray instead.
  const Vector2 hit(bestX, pm.y), pp = Xy(vertices[ring[bridge]]);
  float bestCos = -2;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 r = Xy(vertices[ring[i]]);
    if (i == bridge || r.x < pm.x || r == pp) continue;
    if (!Triangle::TriangleContainsPoint(pm, hit, pp, r)) continue;
    const Vector2 d = r - pm;
    const float cosine = d.x / std::sqrt(d.x * d.x + d.y * d.y);
    if (cosine > bestCos) {
      bestCos = cosine;
      bridge = i;
    }
  }
  // A vertex already bridged to appears twice: take the copy whose corner opens towards M.
  const Vector2 target = Xy(vertices[ring[bridge]]);
  for (size_t j = 0; j < n; ++j) {
    if (Xy(vertices[ring[j]]) != target) continue;
    const Vector2 a = Xy(vertices[ring[(j + n - 1) % n]]), b = Xy(vertices[ring[(j + 1) % n]]);
    if (CornerOpensTowards(a, target, b, pm)) {
      bridge = j;
      break;
    }
  }
  thread_local std::vector<int> spliced;
  spliced.assign(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(bridge) + 1);
  for (int k = 0; k <= end - begin; ++k) spliced.push_back(begin + (m - begin + k) % (end - begin));
  spliced.push_back(ring[bridge]);
  spliced.insert(spliced.end(), ring.begin() + static_cast<std::ptrdiff_t>(bridge) + 1, ring.end());
  ring.swap(spliced);
}

}  // namespace

void Triangle::Triangulate(std::span<const Vector3> vertices, int begin, int end, std::vector<int>& triangles) {
  assert(begin >= 0 && end <= static_cast<int>(vertices.size()) && "Triangulate range outside the vertices");
  EarClip(vertices, end - begin, [begin](int i) { return begin + i; }, triangles);
}

void Triangle::TriangulateWithHoles(std::span<const Vector3> vertices, int begin, int end,
                                    std::span<const std::pair<int, int>> holes, std::vector<int>& triangles) {
  assert(begin >= 0 && end <= static_cast<int>(vertices.size()) && "Triangulate range outside the vertices");
  if (end - begin < 3) return;
  thread_local std::vector<int> ring;
  thread_local std::vector<std::pair<int, int>> order;
  ring.clear();
  for (int i = begin; i < end; ++i) ring.push_back(i);
  order.assign(holes.begin(), holes.end());
  const auto rightmost = [&](const std::pair<int, int>& h) {
    float x = -std::numeric_limits<float>::max();
    for (int i = h.first; i < h.second; ++i) x = std::max(x, vertices[i].x);
    return x;
  };
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) { return rightmost(a) > rightmost(b); });
  for (const auto& [holeBegin, holeEnd] : order)
    if (holeEnd - holeBegin >= 3) Bridge(vertices, holeBegin, holeEnd, ring);
  EarClip(vertices, static_cast<int>(ring.size()), [](int i) { return ring[static_cast<size_t>(i)]; }, triangles);
}

}  // namespace ws
