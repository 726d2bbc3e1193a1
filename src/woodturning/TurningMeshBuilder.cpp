#include "woodturning/TurningMeshBuilder.h"

#include <algorithm>
#include <cassert>
#include <limits>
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

// The surface of revolution, written a ring at a time so that a change rewrites only the
// rings it touched.
struct Lathe {
  std::span<const Vector2> edge;
  Vector2 basePos;
  float width, height;
  int n;
  TableView table;

  int K() const { return static_cast<int>(edge.size()); }

  // Ring k: its n + 1 vertices (the seam twice). It reads the edge points k - 1 .. k + 1
  // (the normal) and the first point (the texture's u).
  void WriteRing(Mesh& mesh, int k) const {
    const auto& sines = *table.sines;
    const auto& cosines = *table.cosines;
    const auto& rotations = *table.rotations;
    const int last = K() - 1;
    Vector2 b;
    if (k == 0)
      b = VectorExtension::CrossWithNormalization(edge[1] - edge[0]);
    else if (k == last)
      b = VectorExtension::CrossWithNormalization(edge[static_cast<size_t>(last)] - edge[static_cast<size_t>(last - 1)]);
    else
      b = VectorExtension::Cross(edge[static_cast<size_t>(k + 1)] - edge[static_cast<size_t>(k - 1)]);
    const Vector2 e = edge[static_cast<size_t>(k)];
    const float r = e.y - basePos.y;
    const float x = e.x - basePos.x;
    const float u = 0.1f + 0.8f * (e.x - edge[0].x) / width;
    const Vector3 ringNormal(b.x, b.y, 0.0f);
    const float invN = 1.0f / static_cast<float>(n);
    for (int j = 0; j <= n; ++j) {
      const auto ai = static_cast<size_t>(k * (n + 1) + j);
      const auto ji = static_cast<size_t>(j);
      mesh.vertices[ai] = Vector3(x, r * sines[ji], r * cosines[ji]);
      mesh.uv[ai] = Vector2(u, 0.8f * static_cast<float>(j) * invN);
      mesh.uv2[ai] = Vector2(0.0f, r / height);
      const Vector3 normal = rotations[ji] * ringNormal;
      const float length = glm::length(normal);
      mesh.normals[ai] = length > 0.00001f ? normal / length : Vector3(0.0f);
    }
  }

  // The two triangles of each segment between ring k - 1 and ring k (k >= 1): they depend
  // on k alone, so rings added or removed leave the others' indices as they are.
  void WriteRingQuads(Mesh& mesh, int k) const {
    size_t t = 6 * static_cast<size_t>(n) * static_cast<size_t>(k - 1);
    for (int j = 0; j < n; ++j) {
      const int a = k * (n + 1) + j;
      for (int index : {a, a + 1, a - n - 1, a - n - 1, a + 1, a - n}) mesh.triangles[t++] = index;
    }
  }

  // End faces: a centre vertex and a fan over copies of the first and last ring, after the rings.
  void WriteEndFaces(Mesh& mesh) const {
    const auto& sines = *table.sines;
    const auto& cosines = *table.cosines;
    size_t t = 6 * static_cast<size_t>(n) * static_cast<size_t>(K() - 1);
    auto endFace = [&](int centre, int ringStart, float centreU, float normalX, bool reversed) {
      const auto c = static_cast<size_t>(centre);
      mesh.vertices[c] = Vector3(mesh.vertices[static_cast<size_t>(ringStart)].x, 0.0f, 0.0f);
      mesh.uv[c] = Vector2(centreU, 0.9f);
      mesh.uv2[c] = Vector2(0.0f);
      mesh.normals[c] = Vector3(normalX, 0.0f, 0.0f);
      for (int j = 0; j <= n; ++j) {
        const auto v = static_cast<size_t>(centre + 1 + j);
        const auto ji = static_cast<size_t>(j);
        mesh.vertices[v] = mesh.vertices[static_cast<size_t>(ringStart + j)];
        mesh.uv[v] = Vector2(centreU + 0.09f * cosines[ji], 0.9f + 0.09f * sines[ji]);
        mesh.uv2[v] = Vector2(0.0f);
        mesh.normals[v] = Vector3(normalX, 0.0f, 0.0f);
        if (j < n) {
          mesh.triangles[t++] = centre;
          mesh.triangles[t++] = reversed ? centre + 2 + j : centre + 1 + j;
          mesh.triangles[t++] = reversed ? centre + 1 + j : centre + 2 + j;
        }
      }
    };
    const int c = K() * (n + 1);
    endFace(c, 0, 0.1f, -1.0f, false);
    endFace(c + n + 2, (K() - 1) * (n + 1), 0.9f, 1.0f, true);
    assert(t == mesh.triangles.size());
  }

  // What Mesh::RecalculateBounds finds, from the rings alone: a ring's extremes are its
  // radius times the table's (rounding keeps the order of the products), and the end
  // faces' centres add the axis.
  Bounds TurnedBounds() const {
    const auto [sinLo, sinHi] = std::minmax_element(table.sines->begin(), table.sines->begin() + n + 1);
    const auto [cosLo, cosHi] = std::minmax_element(table.cosines->begin(), table.cosines->begin() + n + 1);
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vector2 e : edge) {
      const float r = e.y - basePos.y, x = e.x - basePos.x;
      const Vector3 a(x, r * *sinLo, r * *cosLo), b(x, r * *sinHi, r * *cosHi);
      lo = glm::min(lo, glm::min(a, b));
      hi = glm::max(hi, glm::max(a, b));
    }
    lo = glm::min(lo, Vector3(lo.x, 0.0f, 0.0f));
    hi = glm::max(hi, Vector3(hi.x, 0.0f, 0.0f));
    return {.center = (lo + hi) * 0.5f, .extents = (hi - lo) * 0.5f};
  }
};

size_t VertexCount(int K, int n) {
  return static_cast<size_t>(K) * static_cast<size_t>(n + 1) + 2 * static_cast<size_t>(n + 2);
}

void ResizeVertices(Mesh& mesh, size_t count) {
  mesh.vertices.resize(count);
  mesh.uv.resize(count);
  mesh.uv2.resize(count);
  mesh.normals.resize(count);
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
  builtVersion_ = 0;
}

void TurningMeshBuilder::UpdateMesh() {
  if (!controller || !mesh) return;
  const Vector3 p = transform().localPosition;
  const std::vector<Vector2>& edge = controller->Edge();
  const Vector2 basePos(p.x, p.y);
  if (!UpdateChangedRings(edge, basePos))
    BuildMesh(*mesh, edge, basePos, width, height, circumferenceSegmentCount);
  built_.assign(edge.begin(), edge.end());
  builtBase_ = basePos;
  builtWidth_ = width;
  builtHeight_ = height;
  builtSegments_ = circumferenceSegmentCount;
  builtVersion_ = mesh->Version();
}

bool TurningMeshBuilder::UpdateChangedRings(std::span<const Vector2> edge, Vector2 basePos) {
  const int n = circumferenceSegmentCount;
  const int K0 = static_cast<int>(built_.size()), K1 = static_cast<int>(edge.size());
  // Every u is measured from the first point: when it moves, every ring does.
  if (mesh->Version() != builtVersion_ || basePos != builtBase_ || width != builtWidth_ || height != builtHeight_ ||
      n != builtSegments_ || n < 1 || K0 < 2 || K1 < 2 || edge[0].x != built_[0].x ||
      mesh->VertexCount() != static_cast<int>(VertexCount(K0, n)))
    return false;
  // The points both edges share at the start and at the end.
  int p = 0;
  while (p < std::min(K0, K1) && edge[static_cast<size_t>(p)] == built_[static_cast<size_t>(p)]) ++p;
  if (p == K0 && K0 == K1) return true;
  int s = 0;
  while (p + s < std::min(K0, K1) &&
         edge[static_cast<size_t>(K1 - 1 - s)] == built_[static_cast<size_t>(K0 - 1 - s)])
    ++s;
  // A ring stays when it and both its neighbours do (the ends' normals have their own rule,
  // so the last ring stays only when it is the last of both).
  const int front = std::max(0, p - 1), back = std::max(0, s - 1);
  const Lathe lathe{edge, basePos, width, height, n, TableFor(n)};
  const auto ring = static_cast<size_t>(n + 1);
  const auto tailFrom = static_cast<size_t>(K0 - back) * ring, tailTo = static_cast<size_t>(K1 - back) * ring;
  const size_t tail = static_cast<size_t>(back) * ring;
  auto moveTail = [&](auto& channel) {
    if (tailTo > tailFrom)
      std::move_backward(channel.begin() + static_cast<std::ptrdiff_t>(tailFrom),
                         channel.begin() + static_cast<std::ptrdiff_t>(tailFrom + tail),
                         channel.begin() + static_cast<std::ptrdiff_t>(tailTo + tail));
    else if (tailTo < tailFrom)
      std::move(channel.begin() + static_cast<std::ptrdiff_t>(tailFrom),
                channel.begin() + static_cast<std::ptrdiff_t>(tailFrom + tail),
                channel.begin() + static_cast<std::ptrdiff_t>(tailTo));
  };
  const size_t count = VertexCount(K1, n);
  if (K1 > K0) ResizeVertices(*mesh, count);
  moveTail(mesh->vertices);
  moveTail(mesh->uv);
  moveTail(mesh->uv2);
  moveTail(mesh->normals);
  if (K1 < K0) ResizeVertices(*mesh, count);
  mesh->triangles.resize(6 * static_cast<size_t>(n) * static_cast<size_t>(K1));
  for (int k = K0; k < K1; ++k) lathe.WriteRingQuads(*mesh, k);
  for (int k = front; k < K1 - back; ++k) lathe.WriteRing(*mesh, k);
  // The end faces copy the first and last rings and sit after the rings.
  if (K1 != K0 || front == 0 || back == 0) lathe.WriteEndFaces(*mesh);
  mesh->bounds = lathe.TurnedBounds();
  mesh->MarkChanged();
  return true;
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
  const Lathe lathe{edge, basePos, width, height, n, TableFor(n)};
  ResizeVertices(mesh, VertexCount(K, n));
  mesh.triangles.resize(6 * static_cast<size_t>(n) * static_cast<size_t>(K));
  for (int k = 0; k < K; ++k) {
    lathe.WriteRing(mesh, k);
    if (k >= 1) lathe.WriteRingQuads(mesh, k);
  }
  lathe.WriteEndFaces(mesh);
  mesh.bounds = lathe.TurnedBounds();
  mesh.MarkChanged();
}

}  // namespace ws
