#pragma once
// Where each texel of the paint texture lies on the piece: for every texel a
// triangle of the mesh covers (uv channel 0), the object-space position and
// normal of that point. Around the covered texels runs a gutter one texel
// wide (across the texture's wrap too): each bare texel beside a covered one
// takes that neighbour's point, so a stamp paints it alike and a filtered read
// at the edge of the piece's texture area (the wrap of the circumference, the
// ends, the rims of the end discs) meets paint, not transparent black.
// Texels are kept in ascending order of their axis
// coordinate (object x, the piece's spin axis, which the spin leaves alone),
// so the texels a brush can reach are one contiguous slice. Rebuilt only when
// the mesh's version or the texture size changes; the buffers are reused.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace ws {

class Mesh;

struct PaintTexel {
  float axis = 0;       // object x of the point, the sort key
  uint32_t index = 0;   // y * width + x in the texture
  Vector3 position{0};  // object space
  Vector3 normal{0};    // object space, unit; zero when the mesh has no normals
};

class PaintPositionMap {
 public:
  // Brings the map up to date with `mesh` for a width x height texture; true when it was rebuilt.
  // Where triangles overlap in texture space the later one wins, as in a draw without depth test.
  bool Update(const Mesh& mesh, int width, int height);

  // Every covered texel and the gutter's, ascending axis coordinate (then texel index).
  std::span<const PaintTexel> Texels() const { return texels_; }
  // The covered texels with axis coordinate in [axisMin, axisMax].
  std::span<const PaintTexel> Band(float axisMin, float axisMax) const;
  // Object-space box of the covered points; meaningless while Texels() is empty.
  Vector3 BoundsMin() const { return boundsMin_; }
  Vector3 BoundsMax() const { return boundsMax_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // How many times the map was built (a rebuild costs a raster of the whole mesh).
  int BuildCount() const { return buildCount_; }

 private:
  void Build(const Mesh& mesh);
  // Appends the gutter's texels; slots_ marks the covered ones.
  void AddGutter();

  const Mesh* mesh_ = nullptr;
  uint64_t version_ = 0;
  int width_ = 0;
  int height_ = 0;
  int buildCount_ = 0;
  std::vector<PaintTexel> texels_;
  // One entry per texel while building: where its point sits in texels_, or
  // none (the gutter's texels too). Four bytes a texel, not a whole point: the map is the paint's
  // largest table.
  std::vector<uint32_t> slots_;
  Vector3 boundsMin_{0};
  Vector3 boundsMax_{0};
};

}  // namespace ws
