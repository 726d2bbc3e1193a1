/*
 * Packs the buffers of all blocks into one mesh and keeps it packed as blocks grow or shrink.
 * Rebuild assigns each block a slice of the arrays and writes it. Update works in a fixed order:
 * it plans the moves from the old slice positions, shifts the unchanged stretches, corrects their
 * slices, and then writes the changed blocks into the gaps. Both record the mesh version they
 * leave behind, which is how Update notices foreign changes. Bounds are kept by counting how many
 * slices touch each extreme, so a full pass over the slices is needed only when an extreme loses
 * its last holder.
 */
#include "board/BlockMeshLayout.h"

#include <algorithm>
#include <cstring>

#include "board/DestructibleBlock.h"

namespace ws {

namespace {

// Source and destination overlap when the shift is smaller than the stretch, which memmove allows
// and memcpy does not. T must be trivially copyable, and the vector must already be long enough
// for the destination.
template <class T>
void Move(std::vector<T>& v, int start, int count, int shift) {
  std::memmove(v.data() + start + shift, v.data() + start, static_cast<size_t>(count) * sizeof(T));
}

}  // namespace

std::span<const Vector3> BlockMeshLayout::Vertices(const DestructibleBlock& block) const {
  return part_ == Part::Face ? block.faceVertexBuffer() : block.edgeVertexBuffer();
}

std::span<const int> BlockMeshLayout::Indices(const DestructibleBlock& block) const {
  return part_ == Part::Face ? block.faceIndexBuffer() : block.edgeIndexBuffer();
}

// Expects the slice's starts to be final and the mesh arrays to be sized for it. Besides filling
// the arrays it refreshes the slice's box, which the bounds code reads afterwards.
void BlockMeshLayout::Write(Mesh& mesh, const DestructibleBlock& block, Slice& slice) const {
  const std::span<const Vector3> vertices = Vertices(block);
  const std::span<const int> indices = Indices(block);
  std::copy(vertices.begin(), vertices.end(), mesh.vertices.begin() + slice.vertexStart);
  const std::span<Vector3> normals(mesh.normals.data() + slice.vertexStart, vertices.size());
  switch (part_) {
    case Part::Face:
      std::copy(block.faceNormalBuffer().begin(), block.faceNormalBuffer().end(), normals.begin());
      break;
    // Normals come from this block's vertices and its unshifted indices alone. No neighbour
    // affects them, so unchanged slices can be moved without recalculating.
    case Part::Walls: Mesh::CalculateNormals(vertices, indices, normals); break;
    case Part::WallsWithBlockNormals:
      std::copy(block.edgeNormalBuffer().begin(), block.edgeNormalBuffer().end(), normals.begin());
      break;
  }
  // The wood's picture lies flat over the face; on the walls it runs along the edge and down.
  Vector2* uv = mesh.uv.data() + slice.vertexStart;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3& v = vertices[i];
    // A face vertex at (15, 6) gets the texture coordinates (0.5, 0.2).
    uv[i] = part_ == Part::Face ? Vector2(v.x, v.y) * kUvPerUnit : Vector2(v.x + v.y, v.z) * kUvPerUnit;
  }
  int* out = mesh.triangles.data() + slice.indexStart;
  // A block's indices count from its own first vertex: index 2 in a slice starting at vertex 40
  // becomes 42.
  for (size_t i = 0; i < indices.size(); ++i) out[i] = indices[i] + slice.vertexStart;
  // An empty slice keeps an outdated box, so users of lo and hi must check vertexCount first.
  if (vertices.empty()) return;
  slice.lo = slice.hi = vertices[0];
  for (const Vector3& v : vertices) {
    slice.lo = glm::min(slice.lo, v);
    slice.hi = glm::max(slice.hi, v);
  }
}

void BlockMeshLayout::Rebuild(Mesh& mesh, std::span<const DestructibleBlock> blocks) {
  mesh.Clear();
  slices_.assign(blocks.size(), Slice{});
  int vertices = 0, indices = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    Slice& slice = slices_[i];
    slice.vertexStart = vertices;
    slice.indexStart = indices;
    slice.vertexCount = static_cast<int>(Vertices(blocks[i]).size());
    slice.indexCount = static_cast<int>(Indices(blocks[i]).size());
    vertices += slice.vertexCount;
    indices += slice.indexCount;
  }
  mesh.vertices.resize(static_cast<size_t>(vertices));
  mesh.normals.resize(static_cast<size_t>(vertices));
  mesh.uv.resize(static_cast<size_t>(vertices));
  mesh.triangles.resize(static_cast<size_t>(indices));
  for (size_t i = 0; i < blocks.size(); ++i) Write(mesh, blocks[i], slices_[i]);
  JoinBounds();
  SetBounds(mesh);
  mesh.MarkChanged();
  // Read after MarkChanged, so that this layout's own write does not look like a foreign one to
  // the next Update.
  writtenVersion_ = mesh.Version();
}

void BlockMeshLayout::Update(Mesh& mesh, std::span<const DestructibleBlock> blocks, std::span<const int> changed) {
  if (mesh.Version() != writtenVersion_ || slices_.size() != blocks.size()) {
    Rebuild(mesh, blocks);
    return;
  }
  if (changed.empty()) return;

  // The stretches between changed blocks move by the growth of the changed blocks before them.
  runs_.clear();
  const int blockCount = static_cast<int>(slices_.size());
  const int oldVertices = static_cast<int>(mesh.vertices.size()), oldIndices = static_cast<int>(mesh.triangles.size());
  int vertexShift = 0, indexShift = 0;
  bool boundsShrink = false;
  for (size_t j = 0; j < changed.size(); ++j) {
    const int c = changed[j];
    Slice& slice = slices_[static_cast<size_t>(c)];
    // The slice still holds its old box here. It must leave the bounds before Write replaces it,
    // or the holder counts would refer to boxes that are gone.
    if (slice.vertexCount > 0 && !RemoveFromBounds(slice)) boundsShrink = true;
    const int newVertices = static_cast<int>(Vertices(blocks[static_cast<size_t>(c)]).size());
    const int newIndices = static_cast<int>(Indices(blocks[static_cast<size_t>(c)]).size());
    // Take blocks of 4, 4 and 4 vertices where block 0 grows to 6 and block 2 shrinks to 3. The
    // first run covers block 1: start 4, count 4, shift 2. Block 2's slice then starts at 10, and
    // the last run is empty with shift 1, for 13 vertices in total.
    Run run{.firstBlock = c + 1,
            .endBlock = j + 1 < changed.size() ? changed[j + 1] : blockCount,
            .vertexStart = slice.vertexStart + slice.vertexCount,
            .vertexCount = 0,
            .indexStart = slice.indexStart + slice.indexCount,
            .indexCount = 0,
            .vertexShift = 0,
            .indexShift = 0};
    // The next changed slice still has its old start, because the loop has not reached it. This is
    // why the indices must ascend without repeats.
    run.vertexCount = (run.endBlock < blockCount ? slices_[static_cast<size_t>(run.endBlock)].vertexStart : oldVertices) -
                      run.vertexStart;
    run.indexCount = (run.endBlock < blockCount ? slices_[static_cast<size_t>(run.endBlock)].indexStart : oldIndices) -
                     run.indexStart;
    // The changed block's own slice starts where the blocks before it now end.
    slice.vertexStart += vertexShift;
    slice.indexStart += indexShift;
    vertexShift += newVertices - slice.vertexCount;
    indexShift += newIndices - slice.indexCount;
    slice.vertexCount = newVertices;
    slice.indexCount = newIndices;
    run.vertexShift = vertexShift;
    run.indexShift = indexShift;
    runs_.push_back(run);
  }

  const size_t newVertices = static_cast<size_t>(oldVertices + vertexShift);
  const size_t newIndices = static_cast<size_t>(oldIndices + indexShift);
  // Arrays that grow do so before the moves, to make room for the shifted tails. Arrays that
  // shrink are cut after them, since the tails still lie beyond the new end.
  if (newVertices > mesh.vertices.size()) {
    mesh.vertices.resize(newVertices);
    mesh.normals.resize(newVertices);
    mesh.uv.resize(newVertices);
  }
  if (newIndices > mesh.triangles.size()) mesh.triangles.resize(newIndices);
  MoveVertices(mesh);
  MoveIndices(mesh);
  mesh.vertices.resize(newVertices);
  mesh.normals.resize(newVertices);
  mesh.uv.resize(newVertices);
  mesh.triangles.resize(newIndices);
  // The changed slices got their new starts while the runs were planned; the ones in between
  // follow here.
  for (const Run& run : runs_)
    for (int b = run.firstBlock; b < run.endBlock; ++b) {
      slices_[static_cast<size_t>(b)].vertexStart += run.vertexShift;
      slices_[static_cast<size_t>(b)].indexStart += run.indexShift;
    }

  for (const int c : changed) {
    Slice& slice = slices_[static_cast<size_t>(c)];
    Write(mesh, blocks[static_cast<size_t>(c)], slice);
    // Once an extreme has been lost, adding single boxes is pointless, as JoinBounds starts over
    // from all slices.
    if (slice.vertexCount > 0 && !boundsShrink) AddToBounds(slice);
  }
  // A changed block that held an extreme may have taken it away: ask every block again.
  if (boundsShrink) JoinBounds();
  SetBounds(mesh);
  mesh.MarkChanged();
  writtenVersion_ = mesh.Version();
}

// Stretches moving towards the front go front first, those moving back go back first,
// so no stretch is overwritten before it has moved (their order never changes).
void BlockMeshLayout::MoveVertices(Mesh& mesh) const {
  for (const Run& run : runs_)
    if (run.vertexShift < 0 && run.vertexCount > 0) {
      Move(mesh.vertices, run.vertexStart, run.vertexCount, run.vertexShift);
      Move(mesh.normals, run.vertexStart, run.vertexCount, run.vertexShift);
      Move(mesh.uv, run.vertexStart, run.vertexCount, run.vertexShift);
    }
  for (auto it = runs_.rbegin(); it != runs_.rend(); ++it)
    if (it->vertexShift > 0 && it->vertexCount > 0) {
      Move(mesh.vertices, it->vertexStart, it->vertexCount, it->vertexShift);
      Move(mesh.normals, it->vertexStart, it->vertexCount, it->vertexShift);
      Move(mesh.uv, it->vertexStart, it->vertexCount, it->vertexShift);
    }
}

void BlockMeshLayout::MoveIndices(Mesh& mesh) const {
  for (const Run& run : runs_)
    if (run.indexShift < 0 && run.indexCount > 0) Move(mesh.triangles, run.indexStart, run.indexCount, run.indexShift);
  for (auto it = runs_.rbegin(); it != runs_.rend(); ++it)
    if (it->indexShift > 0 && it->indexCount > 0) Move(mesh.triangles, it->indexStart, it->indexCount, it->indexShift);
  // The stretches already lie at their new place, hence the added indexShift. Their values move by
  // the vertex shift, which can be zero even where the indices themselves moved.
  for (const Run& run : runs_) {
    if (run.vertexShift == 0) continue;
    int* indices = mesh.triangles.data() + run.indexStart + run.indexShift;
    for (int i = 0; i < run.indexCount; ++i) indices[i] += run.vertexShift;
  }
}

void BlockMeshLayout::JoinBounds() {
  hasBounds_ = false;
  for (const Slice& slice : slices_)
    if (slice.vertexCount > 0) AddToBounds(slice);
}

void BlockMeshLayout::AddToBounds(const Slice& slice) {
  if (!hasBounds_) {
    lo_ = slice.lo;
    hi_ = slice.hi;
    // The first box holds all six extremes alone. Entries 0 to 2 belong to lo_ and 3 to 5 to hi_.
    std::fill(std::begin(holders_), std::end(holders_), 1);
    hasBounds_ = true;
    return;
  }
  for (int a = 0; a < 3; ++a) {
    // A box that goes further becomes the sole holder, and an equal one adds a holder. If two
    // slices reach x = 0 as the lowest, holders_[0] is 2, and removing one of them leaves the
    // bound standing.
    if (slice.lo[a] < lo_[a]) {
      lo_[a] = slice.lo[a];
      holders_[a] = 1;
    } else if (slice.lo[a] == lo_[a]) {
      ++holders_[a];
    }
    if (slice.hi[a] > hi_[a]) {
      hi_[a] = slice.hi[a];
      holders_[3 + a] = 1;
    } else if (slice.hi[a] == hi_[a]) {
      ++holders_[3 + a];
    }
  }
}

// Every axis is counted down even after one has failed, so a false result leaves lo_, hi_ and the
// counts unusable until JoinBounds has run.
bool BlockMeshLayout::RemoveFromBounds(const Slice& slice) {
  if (!hasBounds_) return false;
  bool held = true;
  for (int a = 0; a < 3; ++a) {
    if (slice.lo[a] == lo_[a] && --holders_[a] == 0) held = false;
    if (slice.hi[a] == hi_[a] && --holders_[3 + a] == 0) held = false;
  }
  return held;
}

void BlockMeshLayout::SetBounds(Mesh& mesh) const {
  // With no vertices at all, the mesh gets default bounds instead of those left in lo_ and hi_.
  if (!hasBounds_) {
    mesh.bounds = {};
    return;
  }
  // Extents are half the size: a span from 0 to 30 gives centre 15 and extent 15.
  mesh.bounds.center = (lo_ + hi_) * 0.5f;
  mesh.bounds.extents = (hi_ - lo_) * 0.5f;
}

}  // namespace ws
