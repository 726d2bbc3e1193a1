/*
 * Rebuilds a region as its own block grid and meshes, and lets later strokes cut it. Initialize
 * must come first: it creates the grid, sorts the polygons by block, fills the blocks and builds
 * both meshes. ExecuteClip then changes the grid and brings those same meshes up to date, while
 * center keeps the value Initialize gave it.
 */
#include "board/WoodBoardDetachedPiece.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"

namespace ws {

void WoodBoardDetachedPiece::Initialize(std::span<const BlockPolygonData> blockPolygonDatas) {
  grid_.Create({.blockSize = blockSize,
                .simplifyEpsilonPercent = simplifyEpsilonPercent,
                .resolutionX = resolutionX,
                .resolutionY = resolutionY,
                .depth = depth},
               nullptr);
  blockSizeScaled = grid_.blockSizeScaled();
  faceMesh = std::make_shared<Mesh>();
  edgeMesh = std::make_shared<Mesh>();
  if (faceMeshFilter) faceMeshFilter->mesh = faceMesh;
  if (edgeMeshFilter) edgeMeshFilter->mesh = edgeMesh;

  const size_t blockCount = grid_.blocks().size();
  std::vector<IntPolygons> perBlock(blockCount);
  size_t dropped = 0;
  for (const BlockPolygonData& data : blockPolygonDatas) {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (data.index < 0 || static_cast<size_t>(data.index) >= blockCount) {
      ++dropped;
      continue;
    }
    perBlock[static_cast<size_t>(data.index)].push_back(data.polygon);
  }
  if (dropped > 0)
    log::error("WoodBoardDetachedPiece: {} polygons lie outside the piece's {} x {} grid; they are dropped", dropped,
               resolutionX, resolutionY);

  center = Vector3(0);
  int filled = 0;
  for (size_t i = 0; i < blockCount; ++i) {
    grid_.UpdateBlock(static_cast<int>(i), perBlock[i], nullptr);
    const DestructibleBlock& block = grid_.blocks()[i];
    // Tested after the update, so center counts what the grid holds: block (3, 2) of size 1 adds
    // (3.5, 2.5).
    if (block.polygonCount() == 0) continue;
    center += Vector3((static_cast<float>(block.x) + 0.5f) * blockSize, (static_cast<float>(block.y) + 0.5f) * blockSize,
                      0.0f);
    ++filled;
  }
  if (filled > 0) center /= static_cast<float>(filled);
  grid_.RebuildMeshes(*faceMesh, *edgeMesh);
}

bool WoodBoardDetachedPiece::ExecuteClip(const IClip& clip, ClipType clipType, bool& result) {
  result = false;
  // No mesh means Initialize has not run.
  if (!faceMesh) return false;
  if (!grid_.Clip(clip, clipType, nullptr, result)) return false;
  grid_.UpdateMeshes(*faceMesh, *edgeMesh);
  grid_.ForgetChanges();
  return true;
}

void WoodBoardDetachedPiece::OnDestroy() { grid_.Release(nullptr); }

}  // namespace ws
