#pragma once
// One mesh of a board or piece (the face, or the side walls) as every block's buffers
// end to end in block order, indices shifted by the vertices before them. Rebuild
// writes them all. Update rewrites only the slices of the blocks that changed and
// moves the other slices as they stand (a move of the arrays' tails and a shift of
// their indices, no per-block work), so a stroke costs what it touches; both give the
// same mesh, bounds included. Wall meshes take either normals the engine's
// RecalculateNormals would give or the blocks' own.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Mesh.h"

namespace ws {

class DestructibleBlock;

class BlockMeshLayout {
 public:
  enum class Part { Face, Walls, WallsWithBlockNormals };

  // Texture units per board unit: the wood's picture spans the 30-unit board once.
  static constexpr float kUvPerUnit = 1.0f / 30;

  explicit BlockMeshLayout(Part part) : part_(part) {}

  // Refills `mesh` from every block.
  void Rebuild(Mesh& mesh, std::span<const DestructibleBlock> blocks);
  // Rewrites the slices of the blocks in `changed` (indices, ascending, no repeats).
  // A mesh that something else changed since this layout last wrote it is rebuilt.
  void Update(Mesh& mesh, std::span<const DestructibleBlock> blocks, std::span<const int> changed);

 private:
  struct Slice {
    int vertexStart = 0, vertexCount = 0;
    int indexStart = 0, indexCount = 0;
    Vector3 lo{0}, hi{0};  // only when vertexCount > 0
  };
  // An unchanged stretch of slices after a changed block, and how far it moves.
  struct Run {
    int firstBlock, endBlock;
    int vertexStart, vertexCount, indexStart, indexCount;  // before the move
    int vertexShift, indexShift;
  };

  std::span<const Vector3> Vertices(const DestructibleBlock& block) const;
  std::span<const int> Indices(const DestructibleBlock& block) const;
  void Write(Mesh& mesh, const DestructibleBlock& block, Slice& slice) const;
  void MoveVertices(Mesh& mesh) const;
  void MoveIndices(Mesh& mesh) const;
  void JoinBounds();
  void AddToBounds(const Slice& slice);
  // False when `slice` held an extreme alone: the bounds must be joined again.
  bool RemoveFromBounds(const Slice& slice);
  void SetBounds(Mesh& mesh) const;

  Part part_;
  std::vector<Slice> slices_;
  std::vector<Run> runs_;  // scratch of one update
  Vector3 lo_{0}, hi_{0};
  // How many slices reach each extreme (x, y, z of lo_, then of hi_).
  int holders_[6] = {};
  bool hasBounds_ = false;
  uint64_t writtenVersion_ = 0;
};

}  // namespace ws
