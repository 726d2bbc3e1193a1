#pragma once
// A small CPU 2D rasteriser for the generated icons: anti-aliased filled
// polygons (16 sub-scanlines, exact horizontal coverage), circles, rounded
// rectangles and round-jointed strokes, composited with "over".
// Coordinates are texels with y up and texel centres at i + 0.5.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture2D.h"

namespace ws {

enum class FillRule { NonZero, EvenOdd };

class IconPainter {
 public:
  using Path = std::vector<Vector2>;
  // Colour of a covered point (texel coordinates).
  using Paint = std::function<Color(Vector2)>;

  // A transparent w x h canvas (at least 1 x 1).
  IconPainter(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  void Clear(const Color& color = Color(0));

  // Fills the rings as one shape.
  void Fill(std::span<const Path> rings, const Color& color, FillRule rule = FillRule::NonZero);
  void Fill(std::span<const Path> rings, const Paint& paint, FillRule rule = FillRule::NonZero);
  void FillPolygon(std::span<const Vector2> points, const Color& color);
  void FillCircle(Vector2 centre, float radius, const Color& color);
  void FillRoundedRect(Vector2 min, Vector2 max, float radius, const Color& color);
  // A polyline `width` texels wide with round joints and caps.
  void Stroke(std::span<const Vector2> points, float width, const Color& color, bool closed = false);
  // The union of solid rings with an `outline`-texel ink border all round its
  // outside, then the fill on top (no ink lines inside the union).
  void FillOutlined(std::span<const Path> rings, const Paint& paint, float outline, const Color& ink);
  void FillOutlined(std::span<const Path> rings, const Color& color, float outline, const Color& ink);
  // A stroke with an ink border.
  void StrokeOutlined(std::span<const Vector2> points, float width, const Color& color, float outline,
                      const Color& ink, bool closed = false);

  // Straight-alpha colour of texel (x, y); transparent outside.
  Color GetPixel(int x, int y) const;
  Texture2D ToTexture(std::string name = {}) const;

  // Shape helpers, counter-clockwise.
  static Path Circle(Vector2 centre, float radius, int segments = 0);
  static Path Arc(Vector2 centre, float radius, float fromDeg, float toDeg, int segments = 0);
  static Path RoundedRect(Vector2 min, Vector2 max, float radius);
  // Quads and joint discs that together cover a stroke (fill them NonZero).
  static std::vector<Path> StrokePieces(std::span<const Vector2> points, float width, bool closed);
  static float SignedArea(std::span<const Vector2> ring);
  static void MakeCounterClockwise(Path& ring);

 private:
  void Rasterise(std::span<const Path> rings, FillRule rule, const Paint* paint, const Color& color);

  int width_;
  int height_;
  std::vector<Color> premultiplied_;
  // Scratch reused between fills.
  std::vector<float> rowCoverage_;
  struct Crossing {
    float x;
    int dir;
  };
  std::vector<Crossing> crossings_;
};

}  // namespace ws
