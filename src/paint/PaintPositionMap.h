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
//
// Beside that order the map keeps the texels by texture region: squares of
// kTileSize texels, each tile's texels side by side (a brush reads a few
// tiles whole, not texels strewn over the axis order), grouped kBlockTiles x
// kBlockTiles into blocks; each region has the box of its points and the cone
// of its normals, so a brush can rule out whole regions before it looks at a
// texel (ForEachReachable).
//
// A raster of the whole mesh takes longer than a frame: Prepare starts it on a
// worker as soon as the shape is final, and the Update that needs it takes the
// finished map. An Update that comes while that build still runs waits for it
// (it never draws with a map of another shape).
#include <algorithm>
#include <cstdint>
#include <future>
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

// What a brush needs to know of a texture region before visiting its texels.
struct PaintRegion {
  Vector3 boundsMin{0};  // object-space box of the region's points
  Vector3 boundsMax{0};
  Vector3 normalAxis{0};   // unit; every normal n of the region has |n - normalAxis| <= normalSpread
  float normalSpread = -1;  // below 0: some texel has no normal (no cone bounds the region)
  uint32_t first = 0;  // the region's texels: TileTexels()[first, first + count) (tiles only)
  uint32_t count = 0;  // covered and gutter texels in the region (blocks too)
};

class PaintPositionMap {
 public:
  static constexpr int kTileSize = 4;
  static constexpr int kBlockTiles = 8;

  PaintPositionMap() = default;
  PaintPositionMap(const PaintPositionMap&) = delete;
  PaintPositionMap& operator=(const PaintPositionMap&) = delete;
  ~PaintPositionMap();

  // Brings the map up to date with `mesh` for a width x height texture; true when it was rebuilt.
  // Where triangles overlap in texture space the later one wins, as in a draw without depth test.
  bool Update(const Mesh& mesh, int width, int height);
  // Starts building the map for `mesh` as it is now on a worker thread (a copy of its data is
  // taken here), unless the map or the build under way is already for it. The next Update for
  // the same mesh version and size takes the result.
  void Prepare(const Mesh& mesh, int width, int height);
  // True while a build started by Prepare has not been taken by Update.
  bool Pending() const { return job_.valid(); }

  // Every covered texel and the gutter's, ascending axis coordinate (then texel index).
  std::span<const PaintTexel> Texels() const { return live_.texels; }
  // The covered texels with axis coordinate in [axisMin, axisMax].
  std::span<const PaintTexel> Band(float axisMin, float axisMax) const;
  // Object-space box of the covered points; meaningless while Texels() is empty.
  Vector3 BoundsMin() const { return live_.boundsMin; }
  Vector3 BoundsMax() const { return live_.boundsMax; }
  int width() const { return width_; }
  int height() const { return height_; }
  // How many times the map was built (a rebuild costs a raster of the whole mesh).
  int BuildCount() const { return buildCount_; }

  // The regions, row by row from the bottom: TilesX() x TilesY() tiles, and blocks of
  // kBlockTiles x kBlockTiles tiles (the last row and column of blocks may hold fewer).
  int TilesX() const { return (width_ + kTileSize - 1) / kTileSize; }
  int TilesY() const { return (height_ + kTileSize - 1) / kTileSize; }
  int BlocksX() const { return (TilesX() + kBlockTiles - 1) / kBlockTiles; }
  int BlocksY() const { return (TilesY() + kBlockTiles - 1) / kBlockTiles; }
  std::span<const PaintRegion> Tiles() const { return live_.tiles; }
  std::span<const PaintRegion> Blocks() const { return live_.blocks; }
  // The texels of Texels() again, tile by tile.
  std::span<const PaintTexel> TileTexels() const { return live_.tileTexels; }

  // Calls visit(texels) with the texels of each tile that `mayReach(region)` keeps, asked
  // first of the tile's block: a region it turns down is never looked into.
  template <class MayReach, class Visit>
  void ForEachReachable(MayReach&& mayReach, Visit&& visit) const {
    const int tilesX = TilesX(), tilesY = TilesY();
    for (int by = 0; by < BlocksY(); ++by)
      for (int bx = 0; bx < BlocksX(); ++bx) {
        const PaintRegion& block = live_.blocks[static_cast<size_t>(by * BlocksX() + bx)];
        if (block.count == 0 || !mayReach(block)) continue;
        const int ty1 = std::min(tilesY, (by + 1) * kBlockTiles), tx1 = std::min(tilesX, (bx + 1) * kBlockTiles);
        for (int ty = by * kBlockTiles; ty < ty1; ++ty)
          for (int tx = bx * kBlockTiles; tx < tx1; ++tx) {
            const PaintRegion& tile = live_.tiles[static_cast<size_t>(ty * tilesX + tx)];
            if (tile.count == 0 || !mayReach(tile)) continue;
            visit(std::span<const PaintTexel>(live_.tileTexels).subspan(tile.first, tile.count));
          }
      }
  }

 private:
  // Everything one build makes; two of them, so a worker fills one while stamps read the other.
  struct Layout {
    std::vector<PaintTexel> texels;
    // One entry per texel while building: where its point sits in texels, or
    // none (the gutter's texels too). Four bytes a texel, not a whole point: the map is the paint's
    // largest table.
    std::vector<uint32_t> slots;
    std::vector<PaintRegion> tiles;
    std::vector<PaintRegion> blocks;
    std::vector<PaintTexel> tileTexels;
    Vector3 boundsMin{0};
    Vector3 boundsMax{0};
  };
  // The mesh's data as a worker reads it.
  struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
  };
  static void Build(std::span<const Vector3> vertices, std::span<const Vector3> normals, std::span<const Vector2> uv,
                    std::span<const int> triangles, int width, int height, Layout& out);
  // Appends the gutter's texels; slots marks the covered ones.
  static void AddGutter(int width, int height, Layout& out);
  static void BuildRegions(int width, int height, Layout& out);
  // Waits for the worker's build and drops it.
  void Abandon();

  const Mesh* mesh_ = nullptr;
  uint64_t version_ = 0;
  int width_ = 0;
  int height_ = 0;
  int buildCount_ = 0;
  Layout live_;
  // The worker's build: its target, its input and what it is for. Touched by
  // this thread only while job_ is not valid.
  Layout spare_;
  MeshData jobData_;
  const Mesh* jobMesh_ = nullptr;
  uint64_t jobVersion_ = 0;
  int jobWidth_ = 0;
  int jobHeight_ = 0;
  std::future<void> job_;
};

}  // namespace ws
