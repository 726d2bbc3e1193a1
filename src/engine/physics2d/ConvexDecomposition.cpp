/*
 * Splits a polygon outline into convex pieces with a limited vertex count. The outline is first
 * cleaned and turned counter-clockwise; if it is already convex and small enough it goes out as it
 * is. Otherwise ear clipping cuts it into triangles, and neighbouring pieces are merged greedily
 * for as long as the result stays convex and within the limit. The later steps work on indices
 * into the cleaned points, so shared edges can be matched exactly.
 */
#include "engine/physics2d/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace ws::physics2d_detail {
namespace {

// Twice the signed area of the triangle o, a, b, positive when b lies left of the line from o to
// a: (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Tolerance relative to the path's size, so tiny and huge paths behave alike.
float AreaEpsilon(std::span<const Vector2> p) {
  Vector2 lo = p[0], hi = p[0];
  for (Vector2 v : p) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
  // Compared with doubled areas, hence the square: a path 10 units across gives 100 * 1e-7 = 1e-5.
  return extent * extent * 1e-7f;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Points on the boundary count as inside, so an ear never swallows a touching vertex.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool IsConvex(const std::vector<Vector2>& poly, float eps) {
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -eps) return false;
  return true;
}

}  // namespace

float SignedArea2(std::span<const Vector2> ring) {
  float a = 0;
  for (size_t i = 0, n = ring.size(); i < n; ++i) {
    const Vector2 p = ring[i], q = ring[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

void DecomposeConvex(std::span<const Vector2> path, int maxVertices, std::vector<std::vector<Vector2>>& out) {
  if (path.size() < 3) return;
  const float eps = AreaEpsilon(path);
  // About 3e-6 of the extent, so on a path 10 units across points within about 3e-5 of each other
  // become one.
  const float weld = std::sqrt(eps) * 1e-2f;

  // Clean: no repeats (closing point included), no collinear runs.
  std::vector<Vector2> p;
  p.reserve(path.size());
  for (Vector2 v : path)
    if (p.empty() || glm::distance(p.back(), v) > weld) p.push_back(v);
  while (p.size() > 1 && glm::distance(p.front(), p.back()) <= weld) p.pop_back();
  // Removing a point gives its neighbours a new angle, and the loop steps past the point that slid
  // into its place, so passes repeat until one removes nothing.
  for (bool changed = true; changed && p.size() >= 3;) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const size_t n = p.size();
      if (std::abs(Cross(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) <= eps) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  if (p.size() < 3) return;
  // The ear and convexity tests below read a positive cross product as a left turn, which holds
  // only for counter-clockwise order.
  if (SignedArea2(p) < 0) std::reverse(p.begin(), p.end());
  if (std::abs(SignedArea2(p)) <= eps) return;

  if (IsConvex(p, eps) && static_cast<int>(p.size()) <= maxVertices) {
    out.push_back(std::move(p));
    return;
  }

  // Ear clipping into triangles (as indices into p).
  std::vector<std::vector<int>> pieces;
  std::vector<int> ring(p.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  size_t guard = 0;
  // Each turn removes one vertex, by clipping or by dropping, so a ring of n needs n - 3 turns,
  // well below the guard.
  while (ring.size() > 3 && guard < p.size() * p.size() + 16) {
    ++guard;
    const size_t n = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      const int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
      const Vector2 a = p[ia], b = p[ib], c = p[ic];
      if (Cross(a, b, c) <= eps) continue;  // reflex or flat
      bool empty = true;
      for (int j : ring) {
        if (j == ia || j == ib || j == ic) continue;
        if (InTriangle(p[j], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      pieces.push_back({ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // A self-crossing path has no ear left: drop a vertex and go on, so the
      // collider stays as close to the outline as it can.
      ring.erase(ring.begin());
    }
  }
  // A flat last triangle is left out, since it has no area to cover.
  if (ring.size() == 3 && Cross(p[ring[0]], p[ring[1]], p[ring[2]]) > eps) pieces.push_back(ring);

  // Merge neighbours across shared diagonals while the result stays convex.
  auto merge = [&](const std::vector<int>& a, const std::vector<int>& b, std::vector<int>& merged) {
    const size_t na = a.size(), nb = b.size();
    for (size_t i = 0; i < na; ++i) {
      const int u = a[i], v = a[(i + 1) % na];
      for (size_t j = 0; j < nb; ++j) {
        // Both pieces run counter-clockwise, so a shared edge u to v in one appears as v to u in
        // the other. With a = {0,1,2} and b = {0,2,3} the edge is u = 2, v = 0, and the result is
        // 0,1,2 followed by 3.
        if (b[j] != v || b[(j + 1) % nb] != u) continue;
        merged.clear();
        for (size_t k = 0; k < na; ++k) merged.push_back(a[(i + 1 + k) % na]);  // v ... u
        for (size_t k = 2; k < nb; ++k) merged.push_back(b[(j + k) % nb]);      // after u, before v
        if (static_cast<int>(merged.size()) > maxVertices) return false;
        const size_t m = merged.size();
        for (size_t k = 0; k < m; ++k)
          if (Cross(p[merged[k]], p[merged[(k + 1) % m]], p[merged[(k + 2) % m]]) < -eps) return false;
        return true;
      }
    }
    return false;
  };
  std::vector<int> merged;
  // Each merge shortens the list by one and restarts the search, since the grown piece may fit
  // pieces that were passed over before.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < pieces.size() && !again; ++i)
      for (size_t j = i + 1; j < pieces.size(); ++j)
        if (merge(pieces[i], pieces[j], merged)) {
          pieces[i] = merged;
          pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
          again = true;
          break;
        }
  }
  for (const auto& piece : pieces) {
    std::vector<Vector2> poly;
    poly.reserve(piece.size());
    for (int i : piece) poly.push_back(p[static_cast<size_t>(i)]);
    out.push_back(std::move(poly));
  }
}

}  // namespace ws::physics2d_detail
