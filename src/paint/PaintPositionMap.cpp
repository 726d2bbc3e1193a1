#include "paint/PaintPositionMap.h"

#include <algorithm>
#include <limits>

#include "engine/Mesh.h"
#include "paint/TriangleRasterizer.h"

namespace ws {

namespace {
constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();
}

bool PaintPositionMap::Update(const Mesh& mesh, int width, int height) {
  if (mesh_ == &mesh && version_ == mesh.Version() && width_ == width && height_ == height) return false;
  mesh_ = &mesh;
  version_ = mesh.Version();
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  Build(mesh);
  ++buildCount_;
  return true;
}

std::span<const PaintTexel> PaintPositionMap::Band(float axisMin, float axisMax) const {
  if (!(axisMin <= axisMax)) return {};
  const auto first = std::lower_bound(texels_.begin(), texels_.end(), axisMin,
                                      [](const PaintTexel& t, float v) { return t.axis < v; });
  const auto last =
      std::upper_bound(first, texels_.end(), axisMax, [](float v, const PaintTexel& t) { return v < t.axis; });
  return {texels_.data() + (first - texels_.begin()), static_cast<size_t>(last - first)};
}

void PaintPositionMap::Build(const Mesh& mesh) {
  texels_.clear();
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  const auto& v = mesh.vertices;
  const auto& uv = mesh.uv;
  const bool hasNormals = mesh.normals.size() == v.size();
  const Vector2 scale(static_cast<float>(width_), static_cast<float>(height_));
  const size_t n = mesh.triangles.size() / 3 * 3;
  const auto eachTriangle = [&](auto&& visit) {
    for (size_t t = 0; t < n; t += 3) {
      const auto ia = static_cast<size_t>(mesh.triangles[t]);
      const auto ib = static_cast<size_t>(mesh.triangles[t + 1]);
      const auto ic = static_cast<size_t>(mesh.triangles[t + 2]);
      if (ia >= v.size() || ib >= v.size() || ic >= v.size() || ia >= uv.size() || ib >= uv.size() ||
          ic >= uv.size())
        continue;
      TriangleRasterizer::Rasterize(uv[ia] * scale, uv[ib] * scale, uv[ic] * scale, width_, height_,
                                    [&](int x, int y, float wa, float wb, float wc) {
                                      visit(static_cast<uint32_t>(y * width_ + x), ia, ib, ic, wa, wb, wc);
                                    });
    }
  };
  // First which texels are covered, numbered in texel order so the points
  // come out nearly sorted; then the points, the later triangle winning.
  slots_.assign(count, kEmpty);
  eachTriangle([&](uint32_t index, size_t, size_t, size_t, float, float, float) { slots_[index] = 0; });
  uint32_t covered = 0;
  for (uint32_t& slot : slots_)
    if (slot != kEmpty) slot = covered++;
  texels_.resize(covered);
  eachTriangle([&](uint32_t index, size_t ia, size_t ib, size_t ic, float wa, float wb, float wc) {
    PaintTexel& cell = texels_[slots_[index]];
    cell.index = index;
    cell.position = v[ia] * wa + v[ib] * wb + v[ic] * wc;
    cell.axis = cell.position.x;
    cell.normal = Vector3(0);
    if (hasNormals) {
      const Vector3 nn = mesh.normals[ia] * wa + mesh.normals[ib] * wb + mesh.normals[ic] * wc;
      const float len = glm::length(nn);
      if (len > 1e-12f) cell.normal = nn / len;
    }
  });
  AddGutter();
  boundsMin_ = Vector3(std::numeric_limits<float>::max());
  boundsMax_ = Vector3(std::numeric_limits<float>::lowest());
  for (const PaintTexel& cell : texels_) {
    boundsMin_ = glm::min(boundsMin_, cell.position);
    boundsMax_ = glm::max(boundsMax_, cell.position);
  }
  std::sort(texels_.begin(), texels_.end(), [](const PaintTexel& a, const PaintTexel& b) {
    return a.axis < b.axis || (a.axis == b.axis && a.index < b.index);
  });
}

void PaintPositionMap::AddGutter() {
  // Straight neighbours before diagonal ones, so a texel beside an edge repeats
  // the texel across that edge.
  static constexpr int kOffsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  const size_t covered = texels_.size();
  const auto wrap = [](int i, int n) { return (i % n + n) % n; };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const auto index = static_cast<uint32_t>(y * width_ + x);
      if (slots_[index] != kEmpty) continue;
      for (const auto& [dx, dy] : kOffsets) {
        const uint32_t slot = slots_[static_cast<size_t>(wrap(y + dy, height_) * width_ + wrap(x + dx, width_))];
        if (slot == kEmpty || slot >= covered) continue;
        PaintTexel edge = texels_[slot];
        edge.index = index;
        texels_.push_back(edge);
        break;
      }
    }
}

}  // namespace ws
