/*
 * Rasters a mesh in texture space into a list of surface points, then sorts them along x and
 * groups them by tile and block. Build runs its stages in a fixed order, each reading what the one
 * before left. Update either builds straight into live_ or swaps in spare_, which a job begun by
 * Prepare has filled. The mesh's address, its version and the clamped size form the key of both
 * the finished map and the job.
 */
#include "paint/PaintPositionMap.h"

#include <algorithm>
#include <limits>

#include "engine/Mesh.h"
#include "paint/TriangleRasterizer.h"

namespace ws {

namespace {
constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();

// The box and normal cone of a set of texels, gathered in two sweeps (the cone's axis first).
struct RegionSummary {
  PaintRegion region;
  Vector3 normalSum{0};
  bool anyWithoutNormal = false;

  // The box starts inside out so that the first Add sets both corners. A region without texels
  // would keep it that way, which is why BuildRegions skips or resets empty ones.
  RegionSummary() {
    region.boundsMin = Vector3(std::numeric_limits<float>::max());
    region.boundsMax = Vector3(std::numeric_limits<float>::lowest());
  }
  void Add(const PaintTexel& t) {
    region.boundsMin = glm::min(region.boundsMin, t.position);
    region.boundsMax = glm::max(region.boundsMax, t.position);
    normalSum += t.normal;
    anyWithoutNormal = anyWithoutNormal || t.normal == Vector3(0);
    ++region.count;
  }
  // After every Add: the axis the second sweep measures against.
  void SetAxis() {
    // Normals that cancel out leave no direction, so any unit axis serves: (0,1,0) and (0,-1,0)
    // get axis (1,0,0) and a spread of about 1.41, which still bounds both.
    const float length = glm::length(normalSum);
    region.normalAxis = length > 1e-6f ? normalSum / length : Vector3(1, 0, 0);
    region.normalSpread = anyWithoutNormal ? -1.0f : 0.0f;
  }
  void Spread(const PaintTexel& t) {
    // A spread of -1 stays as it is, so one texel without a normal leaves the whole region without
    // a cone.
    if (region.normalSpread >= 0)
      region.normalSpread = std::max(region.normalSpread, glm::length(t.normal - region.normalAxis));
  }
};
// A web page without threads cannot start one (the page would stop): there the
// map is made when it is asked for, and a map never asked for is never made.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kJobPolicy = std::launch::deferred;
#else
constexpr std::launch kJobPolicy = std::launch::async;
#endif
}  // namespace

// A running job reads and writes this object's members, so it must end before they go.
PaintPositionMap::~PaintPositionMap() { Abandon(); }

void PaintPositionMap::Abandon() {
  // Waiting on a deferred job would run its build only to throw it away, so that kind is dropped
  // unstarted.
  if (job_.valid() && kJobPolicy == std::launch::async) job_.wait();
  job_ = {};
}

bool PaintPositionMap::Update(const Mesh& mesh, int width, int height) {
  // Clamped before the comparisons, so that a negative size and 0 give the same key.
  width = std::max(0, width);
  height = std::max(0, height);
  if (mesh_ == &mesh && version_ == mesh.Version() && width_ == width && height_ == height) return false;
  const bool prepared =
      job_.valid() && jobMesh_ == &mesh && jobVersion_ == mesh.Version() && jobWidth_ == width && jobHeight_ == height;
  // Under the deferred policy this wait is what runs the build, here on the calling thread.
  if (prepared) job_.wait();
  // Also ends a job for another shape or size, whose result is dropped.
  Abandon();
  if (prepared)
    std::swap(live_, spare_);
  else
    Build(mesh.vertices, mesh.normals, mesh.uv, mesh.triangles, width, height, live_);
  mesh_ = &mesh;
  version_ = mesh.Version();
  width_ = width;
  height_ = height;
  ++buildCount_;
  return true;
}

void PaintPositionMap::Prepare(const Mesh& mesh, int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (mesh_ == &mesh && version_ == mesh.Version() && width_ == width && height_ == height) return;
  if (job_.valid() && jobMesh_ == &mesh && jobVersion_ == mesh.Version() && jobWidth_ == width && jobHeight_ == height)
    return;
  // The job's input may be overwritten only once the old job has ended, so replacing a running one
  // blocks here until it is done.
  Abandon();
  // Copies, because the mesh may change while the worker reads.
  jobData_.vertices = mesh.vertices;
  jobData_.normals = mesh.normals;
  jobData_.uv = mesh.uv;
  jobData_.triangles = mesh.triangles;
  jobMesh_ = &mesh;
  jobVersion_ = mesh.Version();
  jobWidth_ = width;
  jobHeight_ = height;
  // The lambda reads the job fields through this, so all of them must be set before the launch.
  job_ = std::async(kJobPolicy, [this] {
    Build(jobData_.vertices, jobData_.normals, jobData_.uv, jobData_.triangles, jobWidth_, jobHeight_, spare_);
  });
}

std::span<const PaintTexel> PaintPositionMap::Band(float axisMin, float axisMax) const {
  // Written as a negation so that a NaN limit gives an empty band too.
  if (!(axisMin <= axisMax)) return {};
  const auto& texels = live_.texels;
  // Both ends are included: with axes 0.1, 0.2, 0.2, 0.3 the band [0.2, 0.2] holds the two middle
  // texels. Gutter texels carry their neighbour's axis and so come along with it.
  const auto first = std::lower_bound(texels.begin(), texels.end(), axisMin,
                                      [](const PaintTexel& t, float v) { return t.axis < v; });
  const auto last =
      std::upper_bound(first, texels.end(), axisMax, [](float v, const PaintTexel& t) { return v < t.axis; });
  // From a pointer and a count: the web's C++ library has no span from two iterators.
  return {texels.data() + (first - texels.begin()), static_cast<size_t>(last - first)};
}

void PaintPositionMap::Build(std::span<const Vector3> v, std::span<const Vector3> normals, std::span<const Vector2> uv,
                             std::span<const int> triangles, int width, int height, Layout& out) {
  out.texels.clear();
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Normals that do not match the vertices one for one are ignored, and every texel then keeps a
  // zero normal.
  const bool hasNormals = normals.size() == v.size();
  const Vector2 scale(static_cast<float>(width), static_cast<float>(height));
  // Drops an incomplete last triangle: 7 indices count as 6.
  const size_t n = triangles.size() / 3 * 3;
  const auto eachTriangle = [&](auto&& visit) {
    for (size_t t = 0; t < n; t += 3) {
      // A negative index turns into a huge one here, so the range check below skips that triangle
      // as well.
      const auto ia = static_cast<size_t>(triangles[t]);
      const auto ib = static_cast<size_t>(triangles[t + 1]);
      const auto ic = static_cast<size_t>(triangles[t + 2]);
      if (ia >= v.size() || ib >= v.size() || ic >= v.size() || ia >= uv.size() || ib >= uv.size() ||
          ic >= uv.size())
        continue;
      TriangleRasterizer::Rasterize(uv[ia] * scale, uv[ib] * scale, uv[ic] * scale, width, height,
                                    [&](int x, int y, float wa, float wb, float wc) {
                                      visit(static_cast<uint32_t>(y * width + x), ia, ib, ic, wa, wb, wc);
                                    });
    }
  };
  // First which texels are covered, numbered in texel order so the points
  // come out nearly sorted; then the points, the later triangle winning.
  auto& slots = out.slots;
  slots.assign(count, kEmpty);
  // Marks only. Both sweeps visit the same texels, so the second finds a number in every slot it
  // looks up.
  eachTriangle([&](uint32_t index, size_t, size_t, size_t, float, float, float) { slots[index] = 0; });
  uint32_t covered = 0;
  // With texels 5, 9 and 12 covered, their slots become 0, 1 and 2.
  for (uint32_t& slot : slots)
    if (slot != kEmpty) slot = covered++;
  out.texels.resize(covered);
  eachTriangle([&](uint32_t index, size_t ia, size_t ib, size_t ic, float wa, float wb, float wc) {
    PaintTexel& cell = out.texels[slots[index]];
    cell.index = index;
    cell.position = v[ia] * wa + v[ib] * wb + v[ic] * wc;
    cell.axis = cell.position.x;
    // An earlier triangle may have left its normal here, which must not outlive the later one's
    // position.
    cell.normal = Vector3(0);
    if (hasNormals) {
      const Vector3 nn = normals[ia] * wa + normals[ib] * wb + normals[ic] * wc;
      const float len = glm::length(nn);
      // Blended normals are shorter than unit length where they differ and can cancel out; then
      // the zero stays.
      if (len > 1e-12f) cell.normal = nn / len;
    }
  });
  // Must run before the sort, as slots hold positions in the unsorted list.
  AddGutter(width, height, out);
  out.boundsMin = Vector3(std::numeric_limits<float>::max());
  out.boundsMax = Vector3(std::numeric_limits<float>::lowest());
  for (const PaintTexel& cell : out.texels) {
    out.boundsMin = glm::min(out.boundsMin, cell.position);
    out.boundsMax = glm::max(out.boundsMax, cell.position);
  }
  std::sort(out.texels.begin(), out.texels.end(), [](const PaintTexel& a, const PaintTexel& b) {
    // The index breaks ties, so equal axes come out in the same order on every build.
    return a.axis < b.axis || (a.axis == b.axis && a.index < b.index);
  });
  BuildRegions(width, height, out);
}

void PaintPositionMap::AddGutter(int width, int height, Layout& out) {
  // Straight neighbours before diagonal ones, so a texel beside an edge repeats
  // the texel across that edge.
  static constexpr int kOffsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  const size_t covered = out.texels.size();
  // The remainder of a negative number is negative in C++, hence the second step: for n = 256, -1
  // gives -1 + 256 = 255.
  const auto wrap = [](int i, int n) { return (i % n + n) % n; };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto index = static_cast<uint32_t>(y * width + x);
      if (out.slots[index] != kEmpty) continue;
      for (const auto& [dx, dy] : kOffsets) {
        const uint32_t slot = out.slots[static_cast<size_t>(wrap(y + dy, height) * width + wrap(x + dx, width))];
        // Slots are not updated for the texels appended here, so the gutter never grows from
        // itself.
        if (slot == kEmpty || slot >= covered) continue;
        // A copy, not a reference, since push_back may move the buffer.
        PaintTexel edge = out.texels[slot];
        edge.index = index;
        out.texels.push_back(edge);
        break;
      }
    }
}

void PaintPositionMap::BuildRegions(int width, int height, Layout& out) {
  // Rounds up: a width of 10 gives (10 + 3) / 4 = 3 tiles, the last only 2 texels wide.
  const int tilesX = (width + kTileSize - 1) / kTileSize, tilesY = (height + kTileSize - 1) / kTileSize;
  const int blocksX = (tilesX + kBlockTiles - 1) / kBlockTiles, blocksY = (tilesY + kBlockTiles - 1) / kBlockTiles;
  const auto tileOf = [&](uint32_t index) {
    const auto x = static_cast<int>(index % static_cast<uint32_t>(width));
    const auto y = static_cast<int>(index / static_cast<uint32_t>(width));
    return static_cast<size_t>(y / kTileSize * tilesX + x / kTileSize);
  };
  // The texels by tile, each tile's in the order of texels.
  out.tiles.assign(static_cast<size_t>(tilesX * tilesY), PaintRegion{});
  for (const PaintTexel& t : out.texels) ++out.tiles[tileOf(t.index)].count;
  uint32_t first = 0;
  for (PaintRegion& tile : out.tiles) {
    // Running totals of the counts: 2, 0 and 3 texels give firsts 0, 2 and 2. The count is then
    // zeroed to serve as the write position below, which brings it back to its full value.
    tile.first = first;
    first += tile.count;
    tile.count = 0;
  }
  out.tileTexels.resize(out.texels.size());
  for (uint32_t i = 0; i < out.texels.size(); ++i) {
    PaintRegion& tile = out.tiles[tileOf(out.texels[i].index)];
    out.tileTexels[tile.first + tile.count++] = out.texels[i];
  }
  // Walks the texels twice because the axis depends on all the normals and the spread on the
  // finished axis.
  const auto summarise = [&](auto&& eachTexel) {
    RegionSummary s;
    eachTexel([&](const PaintTexel& t) { s.Add(t); });
    s.SetAxis();
    eachTexel([&](const PaintTexel& t) { s.Spread(t); });
    return s.region;
  };
  const auto eachOfTile = [&](const PaintRegion& tile) {
    return [&out, tile](auto&& f) {
      for (uint32_t i = tile.first; i < tile.first + tile.count; ++i) f(out.tileTexels[i]);
    };
  };
  for (PaintRegion& tile : out.tiles) {
    if (tile.count == 0) continue;
    const PaintRegion summary = summarise(eachOfTile(tile));
    // The summary knows nothing of tileTexels, so the tile's own first is carried over.
    tile = {summary.boundsMin, summary.boundsMax, summary.normalAxis, summary.normalSpread, tile.first, tile.count};
  }
  out.blocks.assign(static_cast<size_t>(blocksX * blocksY), PaintRegion{});
  for (int by = 0; by < blocksY; ++by)
    for (int bx = 0; bx < blocksX; ++bx) {
      const int ty1 = std::min(tilesY, (by + 1) * kBlockTiles), tx1 = std::min(tilesX, (bx + 1) * kBlockTiles);
      const auto eachOfBlock = [&](auto&& f) {
        // A block's texels do not lie side by side in tileTexels, so they are reached tile by tile
        // and the block's first stays 0.
        for (int ty = by * kBlockTiles; ty < ty1; ++ty)
          for (int tx = bx * kBlockTiles; tx < tx1; ++tx) eachOfTile(out.tiles[static_cast<size_t>(ty * tilesX + tx)])(f);
      };
      PaintRegion& block = out.blocks[static_cast<size_t>(by * blocksX + bx)];
      block = summarise(eachOfBlock);
      if (block.count == 0) block = PaintRegion{};
    }
}

}  // namespace ws
