#pragma once
// What the interface draws this frame, ready for the GL renderer: indexed
// triangles in screen pixels (origin bottom-left, y up) with texture
// coordinates (v up, as Texture rows run) and straight-alpha colours, cut
// into batches that share one texture and one clip rectangle. Draw the
// batches in order with blending SRC_ALPHA, ONE_MINUS_SRC_ALPHA and colour =
// texture sample * vertex colour; a batch without texture samples white.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Screen.h"

namespace ws {

class Texture;
class Canvas;

struct UIVertex {
  Vector2 position{0};  // screen pixels from the bottom-left
  Vector2 uv{0};
  Color32 color{255, 255, 255, 255};
};

struct UIBatch {
  const Texture* texture = nullptr;  // nullptr: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clipped = false;  // scissor to clipRect (screen pixels) when set
  Rect clipRect;
};

// The batches one sorting layer (canvas) drew, in drawing order.
struct UICanvasRange {
  const Canvas* canvas = nullptr;
  uint32_t firstBatch = 0;
  uint32_t batchCount = 0;
};

class UIDrawList {
 public:
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UIBatch> batches;
  std::vector<UICanvasRange> canvases;
  // An opaque quad over the whole screen (a loading screen) hides the 3D view under the
  // interface, and the batches before firstShownBatch: they need not be drawn.
  bool coversScreen = false;
  uint32_t firstShownBatch = 0;

  // Empties the lists, keeping their memory.
  void Clear();
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Drawing state for what follows.
  void SetTexture(const Texture* texture);
  void SetClip(bool clipped, Rect clipRect = {});
  void BeginCanvas(const Canvas* canvas);
  // What follows starts with an opaque quad over the whole screen.
  void BeginCover();

  // Raw emitters; the index is what AddTriangle takes.
  uint32_t AddVertex(Vector2 position, Vector2 uv, Color32 color);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // A quad from four corners (bottom-left, top-left, top-right, bottom-right)
  // with their texture coordinates.
  void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color32 color);
  // A fan from `center` through `boundary` (counter-clockwise on screen),
  // closed back to the first point when `closed`. A feather > 0 adds an outer
  // ring that fades to transparent over that many pixels: anti-aliased edges
  // at 1 px, soft shadows when wider.
  void AddFan(Vector2 center, Vector2 centerUv, std::span<const Vector2> boundary,
              std::span<const Vector2> boundaryUvs, bool closed, Color32 color, float feather);

 private:
  UIBatch& CurrentBatch();
  const Texture* texture_ = nullptr;
  bool clipped_ = false;
  bool newBatch_ = false;  // the next triangle starts a batch
  Rect clip_;
  std::vector<Vector2> normals_;  // scratch
};

}  // namespace ws
