/*
 * Applies clip shapes to square blocks of material and tracks which blocks need new mesh slices. A
 * clip goes through ClipBlock, which leaves its outcome in the shared buffer clipped_, and then
 * UpdateBlock, which hands that to the block and notes its index in changed_. UpdateMeshes later
 * passes those indices to the two mesh layouts. The clipper, the simplification and the buffer
 * serve one block at a time, so each block must be finished before the next starts.
 */
#include "board/BlockGrid.h"

#include <algorithm>
#include <cmath>

#include "board/IClip.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "geometry/PolygonExtension.h"

namespace ws {

namespace {

// The column (or row) holding `v`, clamped to [-1, n] before it becomes an integer.
int CellOf(float v, float blockSize, int n) {
  // Converting a float outside int's range is undefined, so the clamp comes first. With blockSize
  // 2 and n 10, v = 5 gives 2, v = -7 gives -1 and v = 500 gives 10.
  const float cell = std::floor(v / blockSize);
  return static_cast<int>(std::clamp(cell, -1.0f, static_cast<float>(n)));
}

}  // namespace

void BlockGrid::Create(const Settings& settings, BlockColliderProxyPool* colliderPool) {
  // The old blocks must hand back their colliders before the resize below makes fresh ones.
  Release(colliderPool);
  settings_ = settings;
  settings_.resolutionX = std::max(settings.resolutionX, 0);
  settings_.resolutionY = std::max(settings.resolutionY, 0);
  // One empty dimension empties both, so the settings never describe columns without rows.
  if (settings_.resolutionX == 0 || settings_.resolutionY == 0) settings_.resolutionX = settings_.resolutionY = 0;
  blockSizeScaled_ = static_cast<int64_t>(PolygonExtension::float2int64 * settings_.blockSize);
  simplification_.SetEpsilon(settings_.simplifyEpsilonPercent, settings_.blockSize);
  blocks_.resize(static_cast<size_t>(settings_.resolutionX) * static_cast<size_t>(settings_.resolutionY));
  for (int y = 0; y < settings_.resolutionY; ++y)
    for (int x = 0; x < settings_.resolutionX; ++x) {
      const int index = x + y * settings_.resolutionX;
      blocks_[static_cast<size_t>(index)].Initialize(x, y, index);
    }
  changed_.clear();
}

void BlockGrid::Release(BlockColliderProxyPool* colliderPool) {
  for (DestructibleBlock& block : blocks_) block.Release(colliderPool);
  blocks_.clear();
  changed_.clear();
}

void BlockGrid::UpdateBlock(int index, std::span<const IntPolygon> polygons, BlockColliderProxyPool* colliderPool) {
  DestructibleBlock& block = blocks_[static_cast<size_t>(index)];
  // The simplification is shared by the whole grid, so its bounds must be this block's before
  // UpdateGeometry uses them.
  simplification_.SetBlockBounds(block.x, block.y, settings_.resolutionX, settings_.resolutionY, blockSizeScaled_);
  if (block.UpdateGeometry(polygons, settings_.depth, colliderPool, simplification_)) changed_.push_back(index);
}

bool BlockGrid::ClipBlock(DestructibleBlock& block, const IntPolygon& shape, ClipType clipType) {
  // The outcome stays in clipped_ and clippedCount_ until the next call overwrites it.
  clipper_.Clear();
  clipper_.AddPolygons(block.polygons(), PolyType::Subject);
  clipper_.AddPolygon(shape, PolyType::Clip);
  // A failed clip keeps the block's material: cutting nothing is better than losing it all.
  return clipper_.Execute(clipType, clipped_, clippedCount_, PolyFillType::NonZero, PolyFillType::NonZero);
}

bool BlockGrid::Clip(const IClip& clip, ClipType clipType, BlockColliderProxyPool* colliderPool, bool& result) {
  result = false;
  const ClipBounds bounds = clip.GetBounds();
  const float size = settings_.blockSize;
  // Written as a negation so that a NaN size is refused too. NaN bounds would pass through the
  // clamp in CellOf and reach the integer conversion.
  if (!(size > 0) || !std::isfinite(bounds.lowerPoint.x) || !std::isfinite(bounds.lowerPoint.y) ||
      !std::isfinite(bounds.upperPoint.x) || !std::isfinite(bounds.upperPoint.y))
    return false;
  // A box off the grid yields an empty range: with 10 columns, one wholly to the left gives x0 = 0
  // and x1 = -1, one wholly to the right gives x0 = 10 and x1 = 9.
  const int x0 = std::max(CellOf(bounds.lowerPoint.x, size, settings_.resolutionX), 0);
  const int y0 = std::max(CellOf(bounds.lowerPoint.y, size, settings_.resolutionY), 0);
  const int x1 = std::min(CellOf(bounds.upperPoint.x, size, settings_.resolutionX), settings_.resolutionX - 1);
  const int y1 = std::min(CellOf(bounds.upperPoint.y, size, settings_.resolutionY), settings_.resolutionY - 1);
  if (x0 > x1 || y0 > y1) return false;

  const IntPolygon& shape = clip.GetVertices();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const int index = x + y * settings_.resolutionX;
      DestructibleBlock& block = blocks_[static_cast<size_t>(index)];
      if (block.polygonCount() == 0) continue;
      const Vector2 centre((static_cast<float>(x) + 0.5f) * size, (static_cast<float>(y) + 0.5f) * size);
      if (!clip.CheckBlockOverlapping(centre, size)) continue;
      if (!ClipBlock(block, shape, clipType)) continue;
      if (clippedCount_ > 0) {
        // The comparison has to precede UpdateBlock, which replaces the polygons viewed here. It
        // looks at counts alone: points that moved without changing in number leave result as it
        // was.
        const std::span<const IntPolygon> before = block.polygons();
        bool same = clippedCount_ == before.size();
        for (size_t i = 0; same && i < clippedCount_; ++i) same = clipped_[i].size() == before[i].size();
        if (!same) result = true;
      }
      UpdateBlock(index, std::span<const IntPolygon>(clipped_.data(), clippedCount_), colliderPool);
    }
  return true;
}

void BlockGrid::ClipAll(const IntPolygon& clipVertices, ClipType clipType, BlockColliderProxyPool* colliderPool) {
  for (DestructibleBlock& block : blocks_) {
    if (!ClipBlock(block, clipVertices, clipType)) continue;
    UpdateBlock(block.index, std::span<const IntPolygon>(clipped_.data(), clippedCount_), colliderPool);
  }
}

void BlockGrid::RebuildMeshes(Mesh& face, Mesh& walls) {
  face_.Rebuild(face, blocks_);
  walls_.Rebuild(walls, blocks_);
  changed_.clear();
}

void BlockGrid::UpdateMeshes(Mesh& face, Mesh& walls) {
  // A block clipped several times is listed several times, in the order of the clips, while the
  // layouts need ascending indices without repeats. The list is kept afterwards for changedBlocks,
  // so until ForgetChanges the same blocks are rewritten by each update.
  std::sort(changed_.begin(), changed_.end());
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  face_.Update(face, blocks_, changed_);
  walls_.Update(walls, blocks_, changed_);
}

}  // namespace ws
