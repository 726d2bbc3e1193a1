/*
 * Keeps a grid of polygon blocks, its two meshes and its edge colliders in step while the board is
 * cut, copied and restored. A cut by a shape goes into the grid, then the meshes, then, on a
 * detachable board, a region search that may turn cut-off polygons into pieces. That search reads
 * the grid's list of changed blocks, so the list is cleared last. Initialize, the polygon clip and
 * a restore mark the region count as unknown, which makes the next detachable cut search every
 * block.
 */
#include "board/DestructibleTerrain.h"

#include <algorithm>
#include <cmath>

#include "board/BlockColliderProxyPool.h"
#include "board/IClip.h"
#include "board/WoodBoardDetachedPiece.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"

namespace ws {

// Defined here because the header only forward-declares the collider pool, and the unique_ptr
// holding it needs the complete type to destroy it.
DestructibleTerrain::DestructibleTerrain() = default;
DestructibleTerrain::~DestructibleTerrain() = default;

void DestructibleTerrain::Initialize() {
  const BlockGrid::Settings settings{.blockSize = blockSize,
                                     .simplifyEpsilonPercent = simplifyEpsilonPercent,
                                     .resolutionX = resolutionX,
                                     .resolutionY = resolutionY,
                                     .depth = depth};
  width = static_cast<float>(resolutionX) * blockSize;
  height = static_cast<float>(resolutionY) * blockSize;

  faceMesh = std::make_shared<Mesh>();
  edgeMesh = std::make_shared<Mesh>();
  if (faceMeshFilter) faceMeshFilter->mesh = faceMesh;
  if (edgeMeshFilter) edgeMeshFilter->mesh = edgeMesh;

  // A second Initialize keeps the pool: the blocks give their colliders back to it.
  if (!colliderProxyPool_ && colliderObject && colliderObject->activeInHierarchy()) {
    colliderProxyPool_ = std::make_unique<BlockColliderProxyPool>(*colliderObject);
    colliderProxyPool_->PreAllocate(resolutionX * resolutionY);
  }
  grid_.Create(settings, colliderProxyPool_.get());
  blockSizeScaled = grid_.blockSizeScaled();

  const int64_t s = blockSizeScaled;
  // Corners run counter-clockwise from the top left. With blockSizeScaled 1000000, block (2, 3)
  // gets (2000000, 4000000), (2000000, 3000000), (3000000, 3000000) and (3000000, 4000000).
  // Neighbours compute their common side from the same integer products, so both sides match
  // exactly.
  IntPolygon square(4);
  for (const DestructibleBlock& block : grid_.blocks()) {
    const int64_t x = block.x, y = block.y;
    square[0] = {x * s, (y + 1) * s};
    square[1] = {x * s, y * s};
    square[2] = {(x + 1) * s, y * s};
    square[3] = {(x + 1) * s, (y + 1) * s};
    grid_.UpdateBlock(block.index, std::span<const IntPolygon>(&square, 1), colliderProxyPool_.get());
  }
  UpdateMesh();
  regionsKnown_ = false;
}

bool DestructibleTerrain::ExecuteClip(const IClip& clip, ClipType clipType, bool& result) {
  result = false;
  if (!faceMesh) return false;
  if (!grid_.Clip(clip, clipType, colliderProxyPool_.get(), result)) return false;
  grid_.UpdateMeshes(*faceMesh, *edgeMesh);
  if (detachable) FindRegions();
  grid_.ForgetChanges();
  return true;
}

// A board known to be one region stays one unless the blocks this cut changed came
// apart; only then is every block searched again.
void DestructibleTerrain::FindRegions() {
  const std::span<const int> changed = grid_.changedBlocks();
  // With nothing changed the old count holds, whatever it is. After a change only a count of
  // exactly 1 can skip the search, since the local test just answers whether one region is still
  // one.
  if (regionsKnown_ && (changed.empty() || (knownRegions_ == 1 &&
                                            regionSearch_.StillOneRegion(grid_.blocks(), resolutionX, changed)))) {
    currentRegionCount = knownRegions_;
    return;
  }
  currentRegionCount = regionSearch_.Run(grid_.blocks(), resolutionX);
  regionsKnown_ = true;
  // Stored before the release, because ReleaseDetachedRegions overwrites it with what stays on the
  // board, while currentRegionCount keeps the number the search found.
  knownRegions_ = currentRegionCount;
  if (currentRegionCount >= 2) ReleaseDetachedRegions();
}

void DestructibleTerrain::ExecuteClip(const IntPolygon& clipVertices, ClipType clipType) {
  if (!faceMesh) return;
  grid_.ClipAll(clipVertices, clipType, colliderProxyPool_.get());
  grid_.UpdateMeshes(*faceMesh, *edgeMesh);
  grid_.ForgetChanges();
  regionsKnown_ = false;
}

void DestructibleTerrain::ReleaseDetachedRegions() {
  const std::span<DestructibleBlock> blocks = grid_.blocks();
  // The region that stays: one of the centre block's polygons, drawn at random when the
  // cut ran through it. An empty centre block (or one off the grid) keeps none.
  int kept = -1;
  if (centerBlockIndex >= 0 && centerBlockIndex < static_cast<int>(blocks.size())) {
    // Tracked numbers start at 1, with 0 for unvisited, while kept and the list index start at 0,
    // hence the minus 1. The draw is over polygons, so a region with two of them here has two
    // entries.
    const std::span<const int> tracked = blocks[static_cast<size_t>(centerBlockIndex)].trackedBuffer();
    if (!tracked.empty()) kept = tracked[static_cast<size_t>(Random::Range(0, static_cast<int>(tracked.size())))] - 1;
  }

  std::vector<std::vector<BlockPolygonData>> regions(static_cast<size_t>(currentRegionCount));
  for (DestructibleBlock& block : blocks) {
    kept_.clear();
    const std::span<const int> tracked = block.trackedBuffer();
    const std::span<const IntPolygon> polygons = block.polygons();
    for (size_t i = 0; i < polygons.size(); ++i) {
      // With three regions and kept 1, a polygon tracked as 2 stays, one tracked as 3 goes to
      // regions[2], and an unvisited one becomes -1 and stays too.
      const int region = tracked[i] - 1;
      if (region == kept || region < 0 || region >= currentRegionCount)
        kept_.push_back(polygons[i]);
      else
        regions[static_cast<size_t>(region)].push_back({block.x, block.y, block.index, polygons[i]});
    }
    // The update ends the life of the polygons span, so the whole block is sorted into the lists
    // before it runs.
    grid_.UpdateBlock(block.index, kept_, colliderProxyPool_.get());
  }
  grid_.UpdateMeshes(*faceMesh, *edgeMesh);
  // What stays is the one region (joins only grow as neighbours lose polygons); its
  // numbering is the one a search would give now.
  knownRegions_ = kept >= 0 ? 1 : 0;
  // A changed block had its entries reset to 0, and the kept region may have carried a number
  // above 1, so all entries are set alike.
  for (DestructibleBlock& block : blocks) std::fill(block.trackedBuffer().begin(), block.trackedBuffer().end(), 1);

  // Spawned once the board is whole again, so a listener sees the board as it stays.
  for (int r = 0; r < currentRegionCount; ++r)
    if (r != kept) SpawnPiece(regions[static_cast<size_t>(r)]);
}

void DestructibleTerrain::SpawnPiece(std::span<const BlockPolygonData> region) {
  if (!pieceTemplate) return;
  // The piece gets the board's own parent, which is what makes copying the local transform below
  // put it in the same place.
  SceneObject& object = Instantiate(pieceTemplate, scene(), transform().parent());
  object.SetActive(true);
  // Shown exactly where its material was.
  object.transform().localPosition = transform().localPosition;
  object.transform().localRotation = transform().localRotation;
  object.transform().localScale = transform().localScale;
  auto* piece = object.GetComponentInChildren<WoodBoardDetachedPiece>(true);
  if (!piece) {
    log::error("DestructibleTerrain: the piece template builds no WoodBoardDetachedPiece; the piece is dropped");
    scene().Destroy(object);
    return;
  }
  piece->Initialize(region);
  OnSpawnDetachedPiece.Invoke(*piece);
}

DestructibleTerrain::PolygonData DestructibleTerrain::GetPolygonData() const {
  PolygonData copy;
  // List i belongs to block i. SetPolygonData relies on this position alone, as the copy stores no
  // block index.
  copy.data.reserve(grid_.blocks().size());
  for (const DestructibleBlock& block : grid_.blocks())
    copy.data.emplace_back(block.polygons().begin(), block.polygons().end());
  return copy;
}

void DestructibleTerrain::SetPolygonData(const PolygonData& polygonData) {
  if (!faceMesh) return;
  if (polygonData.data.size() != grid_.blocks().size()) {
    log::warn("DestructibleTerrain: a board copy of {} blocks does not fit this board of {}; the board is kept",
              polygonData.data.size(), grid_.blocks().size());
    return;
  }
  for (size_t i = 0; i < polygonData.data.size(); ++i)
    grid_.UpdateBlock(static_cast<int>(i), polygonData.data[i], colliderProxyPool_.get());
  grid_.UpdateMeshes(*faceMesh, *edgeMesh);
  grid_.ForgetChanges();
  regionsKnown_ = false;
}

void DestructibleTerrain::CalculateCenterBlockIndex(Vector2 centerPos) {
  // With blockSize 0.5 and a 10 by 10 grid, the point (2.3, 1.2) gives column 4 and row 2, so
  // index 4 + 10 * 2 = 24. The range is tested on the floats, before the casts to int, and the
  // negated test also turns away NaN.
  const float column = std::trunc(centerPos.x / blockSize), row = std::trunc(centerPos.y / blockSize);
  // A centre off the grid names no block (instead of one in another row).
  if (!(column >= 0 && column < static_cast<float>(resolutionX) && row >= 0 && row < static_cast<float>(resolutionY))) {
    centerBlockIndex = -1;
    return;
  }
  centerBlockIndex = static_cast<int>(column) + resolutionX * static_cast<int>(row);
}

void DestructibleTerrain::UpdateMesh() {
  if (faceMesh) grid_.RebuildMeshes(*faceMesh, *edgeMesh);
}

// The colliders go back while the pool still exists: declared after grid_, it is destroyed before
// the blocks are. A board without colliders passes null.
void DestructibleTerrain::OnDestroy() { grid_.Release(colliderProxyPool_.get()); }

}  // namespace ws
