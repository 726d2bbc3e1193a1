// Draws a cut board's face mesh (blocks in alternating shades), its wall lines and a
// released piece to /tmp/ws_art/board.png for a look by eye. Disabled in the normal
// run: --gtest_also_run_disabled_tests --gtest_filter=*BoardPreview*
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "BoardFixture.h"
#include "engine/PngCodec.h"

namespace ws {
namespace {

constexpr int kSize = 600;
// 20 pixels per board unit, so the fixture's 30 x 30 board spans the 600-pixel picture exactly.
constexpr float kScale = kSize / 30.0f;

// Dividing each edge value by the signed area makes the weights of an inside point positive for
// either winding, so the order of a triangle's corners doesn't matter. Pixels are tested at their
// centres, and a weight of zero counts as inside, which leaves no gap along an edge two triangles
// share.
void Fill(std::vector<Color32>& px, Vector2 a, Vector2 b, Vector2 c, Color32 colour) {
  a *= kScale, b *= kScale, c *= kScale;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  const auto edge = [](Vector2 p, Vector2 q, Vector2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const float area = edge(a, b, c);
  // A triangle with no area would divide by zero below.
  if (area == 0) return;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float w0 = edge(b, c, p) / area, w1 = edge(c, a, p) / area, w2 = edge(a, b, p) / area;
      if (w0 >= 0 && w1 >= 0 && w2 >= 0) px[static_cast<size_t>(y) * kSize + x] = colour;
    }
}

// Samples twice per pixel so the line has no holes: 3 units is 60 pixels, hence 121 steps. The
// added 1 keeps the division valid when both ends coincide.
void Line(std::vector<Color32>& px, Vector2 a, Vector2 b, Color32 colour) {
  const int steps = static_cast<int>(glm::length(b - a) * kScale * 2) + 1;
  for (int i = 0; i <= steps; ++i) {
    const Vector2 p = glm::mix(a, b, static_cast<float>(i) / steps) * kScale;
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);  // pictures store their bottom row first
    // A point at 30 units lands on pixel 600, one past the last, and is skipped.
    if (x >= 0 && x < kSize && y >= 0 && y < kSize) px[static_cast<size_t>(y) * kSize + x] = colour;
  }
}

template <class Blocks>
void Draw(std::vector<Color32>& px, const Blocks& blocks, Color32 light, Color32 dark) {
  for (const DestructibleBlock& block : blocks) {
    const auto& v = block.faceVertexBuffer();
    const auto& t = block.faceIndexBuffer();
    for (size_t i = 0; i + 2 < t.size(); i += 3)
      Fill(px, Vector2(v[t[i]]), Vector2(v[t[i + 1]]), Vector2(v[t[i + 2]]), (block.x + block.y) % 2 ? light : dark);
  }
  // A second pass, because a neighbour's fill would otherwise paint over lines on a shared border.
  for (const DestructibleBlock& block : blocks)
    for (int l = 0; l < block.edgeLines().Count(); ++l) {
      const auto line = block.edgeLines().Line(l);
      for (size_t i = 0; i + 1 < line.size(); ++i) Line(px, line[i], line[i + 1], Color32(40, 20, 10, 255));
    }
}

TEST(BoardPreview, DISABLED_WriteACutBoard) {
  test::BoardFixture f;
  f.terrain.detachable = true;
  f.terrain.CalculateCenterBlockIndex({15, 15});
  // Enters from above the top edge (y = 30) and stops at the top of the ellipse cut next.
  f.Stroke({15, 33}, {15, 24});
  Vector2 last(15, 24);
  for (int k = 1; k <= 90; ++k) {
    // Steps of 4 degrees on an ellipse with half-axes 7 and 9. At k = 90 the angle has gone once
    // round, so the last stroke ends where the first began and closes the ring.
    const float a = kPi / 2 + 2 * kPi * static_cast<float>(k) / 90;
    const Vector2 next = Vector2(15, 15) + Vector2(7 * std::cos(a), 9 * std::sin(a));
    f.Stroke(last, next);
    last = next;
  }
  f.cutter.Clip({13.5f, 13.5f});
  f.cutter.Clip({17.2f, 16.1f});
  std::vector<Color32> px(kSize * kSize, Color32(246, 235, 221, 255));
  for (const WoodBoardDetachedPiece* piece : f.pieces)
    Draw(px, piece->blocks(), Color32(150, 180, 210, 255), Color32(120, 150, 190, 255));
  Draw(px, f.terrain.blocks(), Color32(222, 184, 135, 255), Color32(205, 160, 110, 255));
  std::filesystem::create_directories("/tmp/ws_art");
  EXPECT_TRUE(PngCodec::EncodeToFile("/tmp/ws_art/board.png", kSize, kSize, px));
}

}  // namespace
}  // namespace ws
