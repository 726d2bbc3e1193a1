#include "woodturning/TurningMeshBuilder.h"

#include <cassert>
#include <vector>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "geometry/VectorExtension.h"
#include "woodturning/SinCosTable.h"
#include "woodturning/WoodShapeController.h"

namespace ws {

namespace {

struct TableView {
  const std::vector<float>* sines;
  const std::vector<float>* cosines;
  const std::vector<Quaternion>* rotations;
};

// The shared table serves one count per process; a mesh asking for another count gets
// a private table rather than reading past the end of the shared one.
TableView TableFor(int n) {
  SinCosTable::Calculate(n);
  if (SinCosTable::Count() == n)
    return {&SinCosTable::sinValues, &SinCosTable::cosValues, &SinCosTable::quaternions};
  thread_local int count = 0;
  thread_local std::vector<float> sines, cosines;
  thread_local std::vector<Quaternion> rotations;
  if (count != n) {
    log::warn("Turned mesh with {} segments while the shared table has {}", n, SinCosTable::Count());
    SinCosTable::Fill(n, sines, cosines, rotations);
    count = n;
  }
  return {&sines, &cosines, &rotations};
}

}  // namespace

void TurningMeshBuilder::Initiate() {
  auto* profile = GetComponent<WoodShapeController>();
  assert(profile && "TurningMeshBuilder needs a WoodShapeController on its object");
  if (controller && subscription_ != 0) controller->ShapeUpdateEvent.Remove(subscription_);
  controller = profile;
  width = profile->Width();
  height = profile->Height();
  circumferenceSegmentCount = profile->CircumferenceSegmentCount();
  subscription_ = profile->ShapeUpdateEvent.Add([this] { UpdateMesh(); });
  mesh = std::make_shared<Mesh>();
  if (auto* filter = GetComponent<MeshFilter>()) filter->mesh = mesh;
  SinCosTable::Calculate(circumferenceSegmentCount);
}

void TurningMeshBuilder::UpdateMesh() {
  if (!controller || !mesh) return;
  const Vector3 p = transform().localPosition;
  BuildMesh(*mesh, controller->Edge(), Vector2(p.x, p.y), width, height, circumferenceSegmentCount);
}

void TurningMeshBuilder::OnDestroy() {
  if (controller && subscription_ != 0) controller->ShapeUpdateEvent.Remove(subscription_);
  subscription_ = 0;
}

void TurningMeshBuilder::BuildMesh(Mesh& mesh, std::span<const Vector2> edge, Vector2 basePos, float width,
                                   float height, int circumferenceSegmentCount) {
  mesh.Clear();
  const int K = static_cast<int>(edge.size());
  const int n = circumferenceSegmentCount;
  if (K < 2 || n < 1) return;
  const TableView table = TableFor(n);
  const auto& sines = *table.sines;
  const auto& cosines = *table.cosines;
  const auto& rotations = *table.rotations;

  const auto ring = static_cast<size_t>(n + 1);
  const size_t vertexCount = static_cast<size_t>(K) * ring + 2 * static_cast<size_t>(n + 2);
  auto& positions = mesh.vertices;
  auto& uv0 = mesh.uv;
  auto& uv1 = mesh.uv2;
  auto& normals = mesh.normals;
  auto& indices = mesh.triangles;
  positions.resize(vertexCount);
  uv0.resize(vertexCount);
  uv1.resize(vertexCount);
  normals.resize(vertexCount);
  indices.resize(6 * static_cast<size_t>(n) * static_cast<size_t>(K));

  const float invN = 1.0f / static_cast<float>(n);
  size_t t = 0;
  for (int k = 0; k < K; ++k) {
    Vector2 b;
    if (k == 0)
      b = VectorExtension::CrossWithNormalization(edge[1] - edge[0]);
    else if (k == K - 1)
      b = VectorExtension::CrossWithNormalization(edge[static_cast<size_t>(K - 1)] - edge[static_cast<size_t>(K - 2)]);
    else
      b = VectorExtension::Cross(edge[static_cast<size_t>(k + 1)] - edge[static_cast<size_t>(k - 1)]);
    const Vector2 e = edge[static_cast<size_t>(k)];
    const float r = e.y - basePos.y;
    const float x = e.x - basePos.x;
    const float u = 0.1f + 0.8f * (e.x - edge[0].x) / width;
    const Vector3 ringNormal(b.x, b.y, 0.0f);
    for (int j = 0; j <= n; ++j) {
      const int a = k * (n + 1) + j;
      const auto ai = static_cast<size_t>(a);
      const auto ji = static_cast<size_t>(j);
      positions[ai] = Vector3(x, r * sines[ji], r * cosines[ji]);
      uv0[ai] = Vector2(u, 0.8f * static_cast<float>(j) * invN);
      uv1[ai] = Vector2(0.0f, r / height);
      const Vector3 normal = rotations[ji] * ringNormal;
      const float length = glm::length(normal);
      normals[ai] = length > 0.00001f ? normal / length : Vector3(0.0f);
      if (k >= 1 && j < n) {
        indices[t++] = a;
        indices[t++] = a + 1;
        indices[t++] = a - n - 1;
        indices[t++] = a - n - 1;
        indices[t++] = a + 1;
        indices[t++] = a - n;
      }
    }
  }

  // End faces: a centre vertex and a fan over copies of the first and last ring.
  auto endFace = [&](int centre, int ringStart, float centreU, float normalX, bool reversed) {
    const auto c = static_cast<size_t>(centre);
    positions[c] = Vector3(positions[static_cast<size_t>(ringStart)].x, 0.0f, 0.0f);
    uv0[c] = Vector2(centreU, 0.9f);
    uv1[c] = Vector2(0.0f);
    normals[c] = Vector3(normalX, 0.0f, 0.0f);
    for (int j = 0; j <= n; ++j) {
      const auto v = static_cast<size_t>(centre + 1 + j);
      const auto ji = static_cast<size_t>(j);
      positions[v] = positions[static_cast<size_t>(ringStart + j)];
      uv0[v] = Vector2(centreU + 0.09f * cosines[ji], 0.9f + 0.09f * sines[ji]);
      uv1[v] = Vector2(0.0f);
      normals[v] = Vector3(normalX, 0.0f, 0.0f);
      if (j < n) {
        indices[t++] = centre;
        indices[t++] = reversed ? centre + 2 + j : centre + 1 + j;
        indices[t++] = reversed ? centre + 1 + j : centre + 2 + j;
      }
    }
  };
  const int c = K * (n + 1);
  endFace(c, 0, 0.1f, -1.0f, false);
  endFace(c + n + 2, (K - 1) * (n + 1), 0.9f, 1.0f, true);
  assert(t == indices.size());

  mesh.RecalculateBounds();
  mesh.MarkChanged();
}

}  // namespace ws
