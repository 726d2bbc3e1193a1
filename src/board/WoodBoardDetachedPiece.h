#pragma once
// Material a cut separated from the board: the same block machinery on a grid equal
// to the board's (regions are handed over by block index), without colliders and
// without a region search. Its polygons stay in the board's clip space, so a stroke
// cuts a piece where it lay on the board, wherever it has moved since.
#include <cstdint>
#include <memory>
#include <span>

#include "board/BlockGrid.h"
#include "board/BlockPolygonData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "geometry/PolygonClipper.h"

namespace ws {

class IClip;
class Mesh;
class MeshFilter;

class WoodBoardDetachedPiece : public Component {
 public:
  Handle<MeshFilter> faceMeshFilter;
  Handle<MeshFilter> edgeMeshFilter;
  // Must equal the board's grid.
  float blockSize = 1;
  int64_t blockSizeScaled = 0;
  float simplifyEpsilonPercent = 0;
  int resolutionX = 10;
  int resolutionY = 10;
  float depth = 1;
  std::shared_ptr<Mesh> faceMesh;
  std::shared_ptr<Mesh> edgeMesh;
  // Mean centre of the non-empty blocks, board units, z = 0.
  Vector3 center{0};

  // Builds the piece from one region. Polygons of blocks this grid does not have are
  // dropped with a log line.
  void Initialize(std::span<const BlockPolygonData> blockPolygonDatas);
  // As the board's, without colliders or region search.
  bool ExecuteClip(const IClip& clip, ClipType clipType, bool& result);

  std::span<const DestructibleBlock> blocks() const { return grid_.blocks(); }

  void OnDestroy() override;

 private:
  BlockGrid grid_{BlockMeshLayout::Part::WallsWithBlockNormals};
};

}  // namespace ws
