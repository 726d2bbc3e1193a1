#pragma once
// The grid of blocks behind a board or a detached piece, with the cut they share:
// the blocks a shape may touch are clipped (bounds first: only the blocks under the
// shape's box are tested, so a stroke costs the same on any size of board), and the
// meshes are rebuilt only where a block's material changed.
#include <cstdint>
#include <span>
#include <vector>

#include "board/BlockMeshLayout.h"
#include "board/BlockSimplification.h"
#include "board/DestructibleBlock.h"
#include "geometry/IntPolygon.h"
#include "geometry/PolygonClipper.h"

namespace ws {

class BlockColliderProxyPool;
class IClip;
class Mesh;

class BlockGrid {
 public:
  struct Settings {
    float blockSize = 1;
    float simplifyEpsilonPercent = 0;
    int resolutionX = 10;
    int resolutionY = 10;
    float depth = 1;
  };

  // `walls`: how the side-wall mesh gets its normals.
  explicit BlockGrid(BlockMeshLayout::Part walls = BlockMeshLayout::Part::Walls) : walls_(walls) {}

  // Makes resolutionX * resolutionY empty blocks (a grid of none for a size below 1).
  // The colliders of blocks already there go back to `colliderPool`.
  void Create(const Settings& settings, BlockColliderProxyPool* colliderPool);
  // Frees every block's buffers (their colliders back to `colliderPool`).
  void Release(BlockColliderProxyPool* colliderPool);

  const Settings& settings() const { return settings_; }
  // trunc(blockSize * 1e6).
  int64_t blockSizeScaled() const { return blockSizeScaled_; }
  std::span<DestructibleBlock> blocks() { return blocks_; }
  std::span<const DestructibleBlock> blocks() const { return blocks_; }

  // Replaces block `index`'s material (bounds set for it first).
  void UpdateBlock(int index, std::span<const IntPolygon> polygons, BlockColliderProxyPool* colliderPool);
  // Clips every block that `clip` may touch with `clipType`. `result` is true when some
  // clipped block came back with another number of polygons, or a polygon with another
  // number of points (a block cut away entirely does not count). Returns false, with
  // nothing done, when the shape's box lies wholly off the grid.
  bool Clip(const IClip& clip, ClipType clipType, BlockColliderProxyPool* colliderPool, bool& result);
  // Clips every block, empty ones included, against one polygon.
  void ClipAll(const IntPolygon& clipVertices, ClipType clipType, BlockColliderProxyPool* colliderPool);

  // Refills both meshes from every block; forgets the changes.
  void RebuildMeshes(Mesh& face, Mesh& walls);
  // Rewrites the slices of the blocks whose material changed since ForgetChanges.
  void UpdateMeshes(Mesh& face, Mesh& walls);
  // Those blocks, ascending (as of the last UpdateMeshes).
  std::span<const int> changedBlocks() const { return changed_; }
  void ForgetChanges() { changed_.clear(); }

 private:
  bool ClipBlock(DestructibleBlock& block, const IntPolygon& shape, ClipType clipType);

  Settings settings_;
  int64_t blockSizeScaled_ = 0;
  std::vector<DestructibleBlock> blocks_;
  BlockSimplification simplification_;
  PolygonClipper clipper_;
  IntPolygons clipped_;  // rings past clippedCount_ are spares
  size_t clippedCount_ = 0;
  std::vector<int> changed_;
  BlockMeshLayout face_{BlockMeshLayout::Part::Face};
  BlockMeshLayout walls_;
};

}  // namespace ws
