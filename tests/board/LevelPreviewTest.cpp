// Draws every shipped board level to /tmp/ws_art for a look by eye: the board
// square in wood, the colour layers, the last shadow and the decorations as the
// woodcarve paint lays them, the outline in dark brown, the router's path in blue
// and the centre's board block in green. One sheet a mode. Disabled in the normal
// run: --gtest_also_run_disabled_tests --gtest_filter=*LevelPreview*
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelFiles.h"
#include "board/LevelProperty.h"
#include "board/RouterPath.h"
#include "engine/PngCodec.h"
#include "engine/Texture2D.h"

namespace ws {
namespace {

constexpr int kCell = 320;

// Board-centred units to a sheet pixel of the cell at (ox, oy); pictures store their bottom row first.
Vector2 ToPixel(Vector2 p, int ox, int oy) {
  return Vector2(ox, oy) + (p / LevelProperty::kBoardSide + 0.5f) * static_cast<float>(kCell);
}

void Line(Texture2D& sheet, Vector2 a, Vector2 b, Color32 colour) {
  const int steps = static_cast<int>(glm::length(b - a) * 2) + 1;
  for (int i = 0; i <= steps; ++i) {
    const Vector2 p = glm::mix(a, b, static_cast<float>(i) / steps);
    sheet.SetPixel32(static_cast<int>(p.x), static_cast<int>(p.y), colour);
  }
}

void Layer(Texture2D& sheet, const Texture2D& texture, Color tint, float strength, int ox, int oy) {
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      // Texture row 0 is the board's far edge: the top of the picture.
      const Color c = texture.GetPixelBilinear((x + 0.5f) / kCell, 1 - (y + 0.5f) / kCell);
      const float a = c.a * strength;
      if (a <= 0) continue;
      const Color under = sheet.GetPixel(ox + x, oy + y);
      sheet.SetPixel(ox + x, oy + y, Color(glm::mix(Vector3(under), Vector3(c) * Vector3(tint), a), 1));
    }
}

void DrawLevel(Texture2D& sheet, LevelProperty& level, int ox, int oy) {
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) sheet.SetPixel32(ox + x, oy + y, Color32(222, 188, 140, 255));
  level.BuildTextures(256);
  for (size_t i = 0; i < level.maskTextures.size(); ++i)
    Layer(sheet, *level.maskTextures[i], level.maskColors[i], 1, ox, oy);
  if (!level.shadowTextures.empty())
    Layer(sheet, *level.shadowTextures.back(), Color(1), 0.18f * static_cast<float>(level.shadowTextures.size()), ox, oy);
  for (const auto& decor : level.decorTextures) Layer(sheet, *decor, Color(1), 1, ox, oy);
  const float s = level.TargetScale();
  const auto& p = level.points;
  for (size_t i = 0; i < p.size(); ++i)
    Line(sheet, ToPixel(s * p[i], ox, oy), ToPixel(s * p[(i + 1) % p.size()], ox, oy), Color32(60, 30, 15, 255));
  const auto path = RouterPath::Build(RouterPath::ShapePoints(level.points, s), LevelProperty::kBoardSide);
  for (size_t i = 0; i + 1 < std::min<size_t>(path.size(), 3); ++i)
    Line(sheet, ToPixel(path[i], ox, oy), ToPixel(path[i + 1], ox, oy), Color32(40, 90, 220, 255));
  // The board block (3 units on the 30 x 30 board) whose region stays.
  const Vector2 c = level.center * s + 15.0f;
  const Vector2 block = glm::floor(c / 3.0f) * 3.0f - 15.0f;
  for (const auto& [a, b] : {std::pair{Vector2(0, 0), Vector2(3, 0)}, {Vector2(3, 0), Vector2(3, 3)},
                             {Vector2(3, 3), Vector2(0, 3)}, {Vector2(0, 3), Vector2(0, 0)}})
    Line(sheet, ToPixel(block + a, ox, oy), ToPixel(block + b, ox, oy), Color32(30, 160, 60, 255));
}

TEST(LevelPreview, DISABLED_WriteEveryLevel) {
  std::filesystem::create_directories("/tmp/ws_art");
  for (const char* mode : {"woodcarve", "woodlaser"}) {
    const auto files = test::ShippedLevels(mode);
    const int cols = 4, rows = (static_cast<int>(files.size()) + cols - 1) / cols;
    Texture2D sheet(cols * kCell, rows * kCell);
    for (size_t i = 0; i < files.size(); ++i) {
      auto level = LevelProperty::Load(files[i]);
      ASSERT_TRUE(level) << files[i];
      DrawLevel(sheet, *level, static_cast<int>(i) % cols * kCell, (rows - 1 - static_cast<int>(i) / cols) * kCell);
    }
    EXPECT_TRUE(PngCodec::EncodeToFile(std::string("/tmp/ws_art/levels_") + mode + ".png", sheet.width(),
                                       sheet.height(), sheet.Pixels()));
  }
}

}  // namespace
}  // namespace ws
