#pragma once
// A triangle mesh on the CPU. The renderer uploads it again whenever
// `version` has moved since its last upload.
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace ws {

struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
};

class Mesh {
 public:
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;   // channel 0
  std::vector<Vector2> uv2;  // channel 1
  std::vector<Color> colors;
  std::vector<int> triangles;  // three indices a triangle
  Bounds bounds;

  // Empties every channel; keeps capacity for the next fill.
  void Clear();
  void SetVertices(std::span<const Vector3> v);
  void SetNormals(std::span<const Vector3> n);
  void SetUVs(int channel, std::span<const Vector2> t);
  void SetColors(std::span<const Color> c);
  void SetTriangles(std::span<const int> t);
  // Smooth normals: area-weighted sum of face normals per vertex.
  void RecalculateNormals();
  // The normals RecalculateNormals gives `vertices` under `triangles` (indices into
  // `vertices`), written into `normals`, which is as long as `vertices`. For a part of a
  // mesh whose vertices no other part's triangles use.
  static void CalculateNormals(std::span<const Vector3> vertices, std::span<const int> triangles,
                               std::span<Vector3> normals);
  void RecalculateBounds();
  // Call after writing the public vectors directly.
  void MarkChanged() { version_ = NextVersion(); }
  uint64_t Version() const { return version_; }
  int VertexCount() const { return static_cast<int>(vertices.size()); }

 private:
  // Versions are unique across all meshes, so a GPU cache keyed by address
  // never takes a new mesh for a dead one that lived there.
  static uint64_t NextVersion() {
    static std::atomic<uint64_t> last{0};
    return ++last;
  }
  uint64_t version_ = NextVersion();
};

}  // namespace ws
