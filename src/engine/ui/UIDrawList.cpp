/*
 * Collects triangles and groups them into batches as they arrive. The setters only record state;
 * CurrentBatch compares it with the last batch when a triangle is added and opens a new one on a
 * difference, so state changes that draw nothing cost no batch. Texture, clip, canvas and cover
 * must therefore be set before the triangles they apply to. Indices count from the start of the
 * shared vertex list, not from the batch.
 */
#include "engine/ui/UIDrawList.h"

#include <cmath>

namespace ws {

void UIDrawList::Clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
  canvases.clear();
  coversScreen = false;
  firstShownBatch = 0;
  newBatch_ = false;
  texture_ = nullptr;
  clipped_ = false;
}

void UIDrawList::SetTexture(const Texture* texture) { texture_ = texture; }

void UIDrawList::SetClip(bool clipped, Rect clipRect) {
  clipped_ = clipped;
  clip_ = clipRect;
}

void UIDrawList::BeginCanvas(const Canvas* canvas) {
  canvases.push_back({canvas, static_cast<uint32_t>(batches.size()), 0});
}

void UIDrawList::BeginCover() {
  coversScreen = true;
  // With 5 batches so far this is 5, and the forced break makes the next triangle open batch 5.
  // Without the break the cover could join batch 4 and be skipped with it.
  firstShownBatch = static_cast<uint32_t>(batches.size());
  newBatch_ = true;
}

UIBatch& UIDrawList::CurrentBatch() {
  auto sameClip = [&](const UIBatch& b) {
    if (b.clipped != clipped_) return false;
    if (!clipped_) return true;
    return b.clipRect.x == clip_.x && b.clipRect.y == clip_.y && b.clipRect.width == clip_.width &&
           b.clipRect.height == clip_.height;
  };
  // True until the canvas gets its first batch; it stops a canvas from extending the previous
  // one's batch.
  const bool canvasStarted = !canvases.empty() && canvases.back().firstBatch == batches.size();
  if (batches.empty() || canvasStarted || newBatch_ || batches.back().texture != texture_ ||
      !sameClip(batches.back())) {
    batches.push_back({texture_, static_cast<uint32_t>(indices.size()), 0, clipped_, clip_});
    if (!canvases.empty()) ++canvases.back().batchCount;
    newBatch_ = false;
  }
  return batches.back();
}

uint32_t UIDrawList::AddVertex(Vector2 position, Vector2 uv, Color32 color) {
  vertices.push_back({position, uv, color});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void UIDrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  // Must come before the indices are pushed: a new batch takes the current index count as its
  // firstIndex.
  UIBatch& batch = CurrentBatch();
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
  batch.indexCount += 3;
}

void UIDrawList::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color32 color) {
  const uint32_t i0 = AddVertex(corners[0], uvs[0], color);
  AddVertex(corners[1], uvs[1], color);
  AddVertex(corners[2], uvs[2], color);
  AddVertex(corners[3], uvs[3], color);
  AddTriangle(i0, i0 + 1, i0 + 2);
  AddTriangle(i0, i0 + 2, i0 + 3);
}

void UIDrawList::AddFan(Vector2 center, Vector2 centerUv, std::span<const Vector2> boundary,
                        std::span<const Vector2> boundaryUvs, bool closed, Color32 color, float feather) {
  const size_t n = boundary.size();
  if (n < 2) return;
  const uint32_t c = AddVertex(center, centerUv, color);
  const uint32_t first = c + 1;
  for (size_t i = 0; i < n; ++i) AddVertex(boundary[i], boundaryUvs[i], color);
  const size_t edges = closed ? n : n - 1;
  for (size_t i = 0; i < edges; ++i)
    AddTriangle(c, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % n));
  if (feather <= 0) return;

  // Outward normal per point: the mean of its edges' normals, lengthened so
  // the ring keeps its width at corners (capped for very sharp ones).
  normals_.assign(n, Vector2(0));
  auto edgeNormal = [&](size_t a, size_t b) {
    const Vector2 d = boundary[b] - boundary[a];
    const float len = glm::length(d);
    // The edge turned clockwise, which points outwards on a counter-clockwise boundary: a bottom
    // edge running (1, 0) gives (0, -1). A zero-length edge adds nothing.
    return len > 1e-6f ? Vector2(d.y, -d.x) / len : Vector2(0);
  };
  for (size_t i = 0; i < edges; ++i) {
    const Vector2 en = edgeNormal(i, (i + 1) % n);
    normals_[i] += en;
    normals_[(i + 1) % n] += en;
  }
  for (size_t i = 0; i < n; ++i) {
    Vector2& nm = normals_[i];
    const float len2 = glm::dot(nm, nm);
    if (len2 < 1e-12f) continue;
    const Vector2 unit = nm / std::sqrt(len2);
    const bool end = !closed && (i == 0 || i == n - 1);
    // For a corner the mean of two unit normals has length 2 cos(θ/2).
    const float cosHalf = end ? 1.0f : std::sqrt(len2) * 0.5f;
    nm = unit / std::max(cosHalf, 0.35f);
  }
  Color32 clear = color;
  // Only alpha drops, so the ring fades without shifting towards another colour.
  clear.a = 0;
  const uint32_t outer = static_cast<uint32_t>(vertices.size());
  for (size_t i = 0; i < n; ++i) AddVertex(boundary[i] + normals_[i] * feather, boundaryUvs[i], clear);
  for (size_t i = 0; i < edges; ++i) {
    const uint32_t a = first + static_cast<uint32_t>(i), b = first + static_cast<uint32_t>((i + 1) % n);
    const uint32_t oa = outer + static_cast<uint32_t>(i), ob = outer + static_cast<uint32_t>((i + 1) % n);
    AddTriangle(a, oa, ob);
    AddTriangle(a, ob, b);
  }
}

}  // namespace ws
