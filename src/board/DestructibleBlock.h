#pragma once
// One square of a board's grid: the material inside it as integer polygons (outer
// rings counter-clockwise, holes clockwise), and everything that follows from them:
// the visible edge lines, the face and side-wall buffers and, on the board, up to
// maxColliderCount edge colliders. Buffers are block-local (face indices count from
// the block's first face vertex) and keep their capacity from update to update, so a
// block that has seen its largest outline allocates nothing more.
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "board/BlockColliderProxy.h"
#include "board/EdgeLines.h"
#include "board/NormalPoint.h"
#include "engine/Math.h"
#include "geometry/IntPolygon.h"

namespace ws {

class BlockColliderProxyPool;
class BlockSimplification;

class DestructibleBlock {
 public:
  // Edge lines past this many get no collider.
  static constexpr int maxColliderCount = 5;

  int x = 0;
  int y = 0;
  int index = 0;

  // Places the block at column x, row y, index x + y * resolutionX; empty.
  void Initialize(int x, int y, int index);
  // Replaces the material with `inPolygons` (each simplified by `simplification`, whose
  // bounds must be set for this block) and rebuilds edge lines, normal points, buffers
  // and, with a pool, colliders; `depth` is the side walls' height in board units.
  // `inPolygons` may be this block's own polygons. Returns false when the simplified
  // material came out exactly as it was: nothing else changed then.
  bool UpdateGeometry(std::span<const IntPolygon> inPolygons, float depth, BlockColliderProxyPool* colliderPool,
                      BlockSimplification& simplification);
  // Marks every polygon unvisited (region 0).
  void ResetTrackedBuffer();
  // Frees every buffer and gives the colliders back to `colliderPool` (if any): the block is empty.
  void Release(BlockColliderProxyPool* colliderPool);

  int polygonCount() const { return polygonCount_; }
  // The material; valid until the next update.
  std::span<const IntPolygon> polygons() const { return {rings_.data(), static_cast<size_t>(polygonCount_)}; }
  // Border bits of each polygon (BlockSimplification::kLeft ...).
  std::span<const int> edgeMasks() const { return edgeMasks_; }
  // For each polygon: -1 for an outer ring, else the outer ring around this hole.
  std::span<const int> holeOwners() const { return holeOwners_; }
  // Region of each polygon as the last search numbered it; 0 = not visited (an update
  // that changes the material starts every polygon at 0).
  std::span<int> trackedBuffer() { return trackedBuffer_; }
  std::span<const int> trackedBuffer() const { return trackedBuffer_; }

  const EdgeLines& edgeLines() const { return edgeLines_; }
  const std::vector<NormalPoint>& normalPoints() const { return normalPoints_; }
  // Face: every polygon's points reversed, z = 0, normal (0, 0, -1); each outer ring
  // ear-clipped with its holes cut out.
  const std::vector<Vector3>& faceVertexBuffer() const { return faceVertexBuffer_; }
  const std::vector<Vector3>& faceNormalBuffer() const { return faceNormalBuffer_; }
  const std::vector<int>& faceIndexBuffer() const { return faceIndexBuffer_; }
  // Side walls: two vertices per normal point (z = 0 and z = depth), a quad per edge
  // of each line except across a split corner.
  const std::vector<Vector3>& edgeVertexBuffer() const { return edgeVertexBuffer_; }
  const std::vector<Vector3>& edgeNormalBuffer() const { return edgeNormalBuffer_; }
  const std::vector<int>& edgeIndexBuffer() const { return edgeIndexBuffer_; }

  int colliderCount() const { return colliderCount_; }
  // The proxy holding edge line i's collider, i < colliderCount().
  const BlockColliderProxy& colliderProxy(int i) const { return *edgeColliderProxies_[static_cast<size_t>(i)]; }

 private:
  void FindHoleOwners();
  void BuildBuffers(float depth);
  void UpdateColliders(BlockColliderProxyPool& pool);

  int polygonCount_ = 0;
  // rings_[0 .. polygonCount_) is the material; the rings past it and every ring of
  // next_ are spares whose buffers the next update reuses.
  std::vector<IntPolygon> rings_, next_;
  std::vector<int> edgeMasks_, nextMasks_;
  std::vector<int> holeOwners_;
  std::vector<double> areas_;  // scratch: twice each ring's signed area
  std::vector<std::pair<int, int>> holeRanges_;  // scratch: one outer ring's holes among the face vertices
  std::vector<int> trackedBuffer_;
  EdgeLines edgeLines_, nextLines_;
  std::vector<NormalPoint> normalPoints_;
  std::vector<Vector3> faceVertexBuffer_, faceNormalBuffer_;
  std::vector<int> faceIndexBuffer_;
  std::vector<Vector3> edgeVertexBuffer_, edgeNormalBuffer_;
  std::vector<int> edgeIndexBuffer_;
  std::array<BlockColliderProxy*, maxColliderCount> edgeColliderProxies_{};
  int colliderCount_ = 0;
  float builtDepth_ = 0;
};

}  // namespace ws
