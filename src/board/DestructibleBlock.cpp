/*
 * Turns one block's clipped polygons into a face mesh, a side wall mesh and edge colliders.
 * UpdateGeometry drives it all: it simplifies the input into spare rings, stops if nothing differs
 * from what is built, and otherwise swaps the spares in and rebuilds. The order matters, because
 * BuildBuffers reads the hole owners found just before it, and both the walls and the colliders
 * follow the edge lines left by the simplification. Colliders are borrowed from a pool, and
 * Release hands them back along with the block's memory.
 */
#include "board/DestructibleBlock.h"

#include <algorithm>

#include "board/BlockColliderProxyPool.h"
#include "board/BlockSimplification.h"
#include "geometry/GameUtilsArea.h"
#include "geometry/PolygonExtension.h"
#include "geometry/Triangle.h"

namespace ws {

namespace {

template <class T>
void Free(std::vector<T>& v) {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<T>().swap(v);
}

// Rings are compared in order, so the same rings in another order count as a change and cost one
// rebuild.
bool SameRings(std::span<const IntPolygon> a, std::span<const IntPolygon> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Even-odd crossing test; a point on the ring may go either way.
bool Contains(const IntPolygon& ring, IntPoint p) {
  bool inside = false;
  const double px = static_cast<double>(p.x), py = static_cast<double>(p.y);
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const double xi = static_cast<double>(ring[i].x), yi = static_cast<double>(ring[i].y);
    const double xj = static_cast<double>(ring[j].x), yj = static_cast<double>(ring[j].y);
    // The first test is true only when the edge's ends lie on different sides of py, so yj - yi is
    // never zero in the division. For the square 0..10 and the point (5, 5), only the side at x =
    // 10 lies to the right: one flip, inside.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace

void DestructibleBlock::Initialize(int column, int row, int blockIndex) {
  x = column;
  y = row;
  index = blockIndex;
  polygonCount_ = 0;
}

bool DestructibleBlock::UpdateGeometry(std::span<const IntPolygon> inPolygons, float depth,
                                       BlockColliderProxyPool* colliderPool, BlockSimplification& simplification) {
  // Simplified into the spare rings first: the input may be this block's own polygons.
  size_t count = 0;
  nextMasks_.clear();
  nextLines_.Clear();
  for (const IntPolygon& polygon : inPolygons) {
    if (polygon.size() < 2) continue;
    // The spare list grows but is not shrunk here, so its rings keep their storage. Only the first
    // `count` entries belong to this call; older ones may follow them.
    if (next_.size() <= count) next_.emplace_back();
    int mask = 0;
    simplification.Execute(polygon, next_[count], nextLines_, mask);
    nextMasks_.push_back(mask);
    ++count;
  }
  const std::span<const IntPolygon> simplified(next_.data(), count);
  // The masks are compared as well as the rings, since a change in them alone also forces a
  // rebuild.
  if (depth == builtDepth_ && SameRings(simplified, polygons()) && nextMasks_ == edgeMasks_) return false;

  // Swapping keeps the old storage as the spares of the next call, which overwrites them.
  std::swap(rings_, next_);
  std::swap(edgeMasks_, nextMasks_);
  std::swap(edgeLines_, nextLines_);
  polygonCount_ = static_cast<int>(count);
  trackedBuffer_.assign(count, 0);
  builtDepth_ = depth;
  FindHoleOwners();
  BuildBuffers(depth);
  if (colliderPool) UpdateColliders(*colliderPool);
  return true;
}

// Rings come from the clipper: outer rings counter-clockwise, holes clockwise. A hole
// belongs to the smallest outer ring around it (an island inside a hole has its own).
void DestructibleBlock::FindHoleOwners() {
  const std::span<const IntPolygon> rings = polygons();
  areas_.clear();
  for (const IntPolygon& ring : rings) areas_.push_back(GameUtils::SignedArea2(ring));
  holeOwners_.assign(rings.size(), -1);
  for (size_t h = 0; h < rings.size(); ++h) {
    if (areas_[h] >= 0 || rings[h].empty()) continue;
    // One point can stand for the whole hole as long as rings don't cross each other.
    const IntPoint p = rings[h][0];
    int owner = -1;
    for (size_t o = 0; o < rings.size(); ++o) {
      if (areas_[o] <= 0 || !Contains(rings[o], p)) continue;
      // Inside an island of doubled area 40 within an outer ring of 400, the hole goes to the
      // island.
      if (owner < 0 || areas_[o] < areas_[static_cast<size_t>(owner)]) owner = static_cast<int>(o);
    }
    holeOwners_[h] = owner;
  }
}

void DestructibleBlock::BuildBuffers(float depth) {
  faceVertexBuffer_.clear();
  faceNormalBuffer_.clear();
  faceIndexBuffer_.clear();
  const std::span<const IntPolygon> rings = polygons();
  // Points go in backwards, which turns the counter-clockwise outer rings clockwise to suit the
  // normals along -z. The rings themselves keep their order: rings of 4 and 3 points take vertices
  // 0-3 and 4-6, and the ranges below rely on this.
  for (const IntPolygon& polygon : rings)
    for (auto it = polygon.rbegin(); it != polygon.rend(); ++it) {
      faceVertexBuffer_.push_back(PolygonExtension::ToVector3(*it));
      faceNormalBuffer_.emplace_back(0.0f, 0.0f, -1.0f);
    }
  int begin = 0;
  for (size_t i = 0; i < rings.size(); ++i) {
    const int end = begin + static_cast<int>(rings[i].size());
    if (holeOwners_[i] >= 0) {
      begin = end;
      continue;  // cut out of its owner's face
    }
    holeRanges_.clear();
    int holeBegin = 0;
    // Walks all rings again to find where each hole's vertices lie, as a hole may come before or
    // after its owner.
    for (size_t h = 0; h < rings.size(); ++h) {
      const int holeEnd = holeBegin + static_cast<int>(rings[h].size());
      if (holeOwners_[h] == static_cast<int>(i)) holeRanges_.emplace_back(holeBegin, holeEnd);
      holeBegin = holeEnd;
    }
    if (holeRanges_.empty())
      Triangle::Triangulate(faceVertexBuffer_, begin, end, faceIndexBuffer_);
    else
      Triangle::TriangulateWithHoles(faceVertexBuffer_, begin, end, holeRanges_, faceIndexBuffer_);
    begin = end;
  }

  normalPoints_.clear();
  edgeVertexBuffer_.clear();
  edgeNormalBuffer_.clear();
  edgeIndexBuffer_.clear();
  const Vector3 up(0.0f, 0.0f, depth);
  int v = 0;
  for (int line = 0; line < edgeLines_.Count(); ++line) {
    const size_t begin = normalPoints_.size();
    // The points are gathered line by line so that no wall quad joins the end of one line to the
    // start of the next.
    NormalPoint::AppendLine(edgeLines_.Line(line), normalPoints_);
    const size_t end = normalPoints_.size();
    for (size_t k = begin; k < end; ++k) {
      const NormalPoint& q = normalPoints_[k];
      // Each point gives a pair of vertices, v on the face and v + 1 at the full depth. Two
      // neighbouring pairs form a quad, so a line of three points without a split corner has 6
      // vertices and 12 indices: 0 2 1, 1 2 3, 2 4 3, 3 4 5.
      edgeVertexBuffer_.push_back(q.position);
      edgeVertexBuffer_.push_back(q.position + up);
      edgeNormalBuffer_.push_back(q.normal);
      edgeNormalBuffer_.push_back(q.normal);
      // No quad after a line's last point, nor between the two halves of a split corner.
      if (k + 1 < end && q.shared != 1)
        edgeIndexBuffer_.insert(edgeIndexBuffer_.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
      // Advances for points without a quad too, since their vertices are in the buffer all the
      // same.
      v += 2;
    }
  }
}

// Matches proxies to edge lines by position and caps them at maxColliderCount. Within that cap,
// going from 3 lines to 5 keeps slots 0-2 and allocates 3 and 4, while going from 5 to 2 returns
// slots 2, 3 and 4.
void DestructibleBlock::UpdateColliders(BlockColliderProxyPool& pool) {
  const int wanted = std::min(maxColliderCount, edgeLines_.Count());
  const int kept = std::min(wanted, colliderCount_);
  for (int i = 0; i < wanted; ++i) {
    if (i >= kept) edgeColliderProxies_[static_cast<size_t>(i)] = &pool.Allocate();
    const BlockColliderProxy& proxy = *edgeColliderProxies_[static_cast<size_t>(i)];
    if (!proxy.collider) continue;
    const std::span<const Vector2> line = edgeLines_.Line(i);
    // A collider whose line is unchanged keeps its shapes: a rebuild costs a physics
    // fixture per edge, twice.
    const std::span<const Vector2> current = proxy.collider->points();
    // Only a kept proxy can skip the update; a newly allocated one is always given its points.
    if (i < kept && std::equal(line.begin(), line.end(), current.begin(), current.end())) continue;
    proxy.collider->SetPoints(line);
  }
  for (int i = wanted; i < colliderCount_; ++i) {
    pool.Retrieve(*edgeColliderProxies_[static_cast<size_t>(i)]);
    edgeColliderProxies_[static_cast<size_t>(i)] = nullptr;
  }
  colliderCount_ = wanted;
}

void DestructibleBlock::ResetTrackedBuffer() { std::fill(trackedBuffer_.begin(), trackedBuffer_.end(), 0); }

void DestructibleBlock::Release(BlockColliderProxyPool* colliderPool) {
  // This loop needs colliderCount_ and the proxy pointers, so it runs before both are reset.
  if (colliderPool)
    for (int i = 0; i < colliderCount_; ++i) colliderPool->Retrieve(*edgeColliderProxies_[static_cast<size_t>(i)]);
  edgeColliderProxies_.fill(nullptr);
  colliderCount_ = 0;
  polygonCount_ = 0;
  Free(rings_);
  Free(next_);
  Free(edgeMasks_);
  Free(nextMasks_);
  Free(trackedBuffer_);
  Free(holeOwners_);
  edgeLines_ = EdgeLines();
  nextLines_ = EdgeLines();
  Free(normalPoints_);
  Free(faceVertexBuffer_);
  Free(faceNormalBuffer_);
  Free(faceIndexBuffer_);
  Free(edgeVertexBuffer_);
  Free(edgeNormalBuffer_);
  Free(edgeIndexBuffer_);
}

}  // namespace ws
