#pragma once
// The board of the board modes (and the clean step's dust layer): a region of
// material cut into a grid of square blocks, board-local, in board units: block (x, y)
// covers [x, x + 1] * blockSize by [y, y + 1] * blockSize. The face lies in z = 0 and
// faces -z; the side walls run from z = 0 to z = depth. Tools cut it with a clip shape
// (ExecuteClip); when `detachable`, material that no longer hangs together with the
// region holding the centre block leaves the board as detached pieces.
//
// Its edge colliders, on `colliderObject`, take board units as they are: that object
// sits at the origin of the 2D physics.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "board/BlockGrid.h"
#include "board/BlockPolygonData.h"
#include "board/RegionSearch.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "geometry/IntPolygon.h"
#include "geometry/PolygonClipper.h"

namespace ws {

class BlockColliderProxyPool;
class IClip;
class Mesh;
class MeshFilter;
class SceneObject;
class WoodBoardDetachedPiece;

class DestructibleTerrain : public Component {
 public:
  using ClipType = ws::ClipType;

  // Every block's polygons (one list a block, in index order), copied.
  struct PolygonData {
    std::vector<IntPolygons> data;
  };

  // Receive the face mesh and the side-wall mesh.
  Handle<MeshFilter> faceMeshFilter;
  Handle<MeshFilter> edgeMeshFilter;
  // Carries the edge colliders; without it (or inactive at Initialize) the board has none.
  Handle<SceneObject> colliderObject;
  // Side of one block, board units.
  float blockSize = 1;
  // trunc(blockSize * 1e6), set by Initialize.
  int64_t blockSizeScaled = 0;
  // Outline simplification tolerance, percent of blockSize.
  float simplifyEpsilonPercent = 0;
  int resolutionX = 10;
  int resolutionY = 10;
  // Height of the side walls, board units.
  float depth = 1;
  // resolution * blockSize, set by Initialize.
  float width = 0;
  float height = 0;
  // Created by Initialize; shared with the mesh holders.
  std::shared_ptr<Mesh> faceMesh;
  std::shared_ptr<Mesh> edgeMesh;
  // Release material cut off from the centre block's region after each clip by a shape.
  bool detachable = false;
  // Builds one detached piece (an object with a WoodBoardDetachedPiece whose grid equals
  // this board's); none: cut-off material is simply gone.
  Template pieceTemplate;
  // Told of every released piece once it is initialised.
  Callback<WoodBoardDetachedPiece&> OnSpawnDetachedPiece;
  // The block whose region stays on the board.
  int centerBlockIndex = 0;
  // Regions found by the last search.
  int currentRegionCount = 0;
  // (Each block's trackedBuffer holds its polygons' regions as that search numbered them.)

  DestructibleTerrain();
  ~DestructibleTerrain() override;

  // Builds the grid (every block its full square), the meshes and the collider pool.
  void Initialize();
  // Cuts the blocks `clip` may touch. `result`: some outline changed its number of
  // polygons or points. Then, when detachable, releases the regions cut off. Returns
  // false, changing nothing (meshes included), when the shape lies wholly off the grid.
  bool ExecuteClip(const IClip& clip, ClipType clipType, bool& result);
  // Clips every block against one polygon (a fresh board's outline); no region search.
  void ExecuteClip(const IntPolygon& clipVertices, ClipType clipType);
  // A deep copy of every block's polygons.
  PolygonData GetPolygonData() const;
  // Restores a copy from GetPolygonData (any number of times). A copy of another grid's
  // size is refused with a log line and the board is left as it is.
  void SetPolygonData(const PolygonData& polygonData);
  // centerBlockIndex from a board point.
  void CalculateCenterBlockIndex(Vector2 centerPos);
  // (width, height, depth).
  Vector3 GetSize() const { return {width, height, depth}; }
  // Rebuilds both meshes from every block's buffers.
  void UpdateMesh();

  std::span<const DestructibleBlock> blocks() const { return grid_.blocks(); }
  // Only when the board has colliders.
  BlockColliderProxyPool* colliderProxyPool() const { return colliderProxyPool_.get(); }

  void OnDestroy() override;

 private:
  void FindRegions();
  void ReleaseDetachedRegions();
  void SpawnPiece(std::span<const BlockPolygonData> region);

  BlockGrid grid_;
  std::unique_ptr<BlockColliderProxyPool> colliderProxyPool_;
  RegionSearch regionSearch_;
  // What a search would count now, when known: after a search, and kept up by every
  // cut whose changed blocks still hang together.
  bool regionsKnown_ = false;
  int knownRegions_ = 0;
  std::vector<IntPolygon> kept_;  // scratch: the kept polygons of one block
};

}  // namespace ws
