#pragma once
// Fills polygons into a CPU texture with antialiased edges, for the stencil masks,
// shadows and decorations of the board levels. Each texel row is sampled by
// kSubRows scanlines, and along a scanline the covered length of every texel is
// exact, so an edge fades over about one texel. The polygons of one call join: a
// texel under two of them counts once, whichever way each is wound, and no
// polygon cuts a hole in another.
#include <span>
#include <vector>

#include "engine/Math.h"

namespace ws {

class Texture2D;

class PolygonRasterizer {
 public:
  static constexpr int kSubRows = 8;

  // Writes `colour` into every texel of `texture`, its alpha the share of the
  // texel the polygons cover (0 outside; the colour stays, so filtering never
  // darkens an edge). Points are in texels: x from the left edge of column 0,
  // y from the bottom edge of row 0. Polygons of fewer than 3 points, without
  // area or with a point that is not finite add nothing. Call Apply() on the texture after.
  void Fill(std::span<const std::vector<Vector2>> polygons, Color32 colour, Texture2D& texture);

 private:
  struct Edge {
    float yLow, yHigh;  // yLow < yHigh
    float xLow, xHigh;  // x at yLow and at yHigh
    int winding;        // +1 or -1, the polygon's own winding taken out
  };
  struct Crossing {
    float x;
    int winding;
  };

  void AddSpans(float y, float weight, int width);

  // Scratch kept from call to call.
  std::vector<Edge> edges_;
  std::vector<Edge> active_;
  std::vector<Crossing> crossings_;
  std::vector<float> row_;
};

}  // namespace ws
