// The woodlaser built-in player cuts every shipped level, and outlines it has never
// seen, well: its median score is at least 90 and none is below 80.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/art/GameAssets.h"
#include "content/WoodLaserAutoPlayer.h"
#include "engine/Math.h"

namespace ws {
namespace {

// Works on a sorted copy, so the caller's order is left alone. The median is the element at size /
// 2: with 11 scores that is index 5, the true middle, and with 12 it is index 6, the upper of the
// two middle ones. The emptiness check has to be fatal, because front() on an empty vector is
// undefined.
void ExpectScores(const std::vector<float>& scores) {
  ASSERT_FALSE(scores.empty());
  std::vector<float> sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_GE(sorted[sorted.size() / 2], 90);
  EXPECT_GE(sorted.front(), 80);
}

// Runs the player under a fixed seed and returns one accuracy per level played. The checks in here
// are EXPECT ones because gtest's ASSERT macros need a function returning void. A short list of
// lines is therefore reported and the scores that did arrive are still returned.
std::vector<float> Play(const std::string& levelPath, int levels) {
  std::vector<float> scores;
  const auto lines = WoodLaserAutoPlayer::Run(
      {.assetsDir = WOODSHOP_ASSETS_DIR, .targetPath = levelPath, .levels = levels, .seed = 3});
  EXPECT_EQ(static_cast<int>(lines.size()), levels);
  for (const auto& line : lines) {
    SCOPED_TRACE(line.dump());
    EXPECT_GT(line["frames"].get<int>(), 0);
    EXPECT_GT(line["cutSeconds"].get<float>(), 3);
    // The material outside the line came off the board.
    EXPECT_GE(line["pieces"].get<int>(), 1);
    scores.push_back(line["accuracy"].get<float>());
  }
  return scores;
}

TEST(WoodLaserAutoPlayer, CutsEveryShippedLevelWell) {
  int shipped = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(WOODSHOP_ASSETS_DIR) + "/levels/woodlaser"))
    shipped += e.path().extension() == ".json";
  // Guards against a wrong or half-filled assets directory, where a handful of good scores would
  // otherwise pass the test.
  ASSERT_GE(shipped, 12);
  ExpectScores(Play("", shipped));
}

TEST(WoodLaserAutoPlayer, CutsOutlinesItHasNeverSeen) {
  // Wavy blobs of 20 to 70 points in either winding, some deeply concave.
  const auto dir = std::filesystem::temp_directory_path() / ("ws_laser_unseen_" + std::to_string(::getpid()));
  // The process id in the name keeps test processes running side by side from overwriting or
  // deleting one another's outlines.
  std::filesystem::create_directories(dir);
  // The fixed seed makes the blobs repeat from run to run. The draws are taken in a set order
  // (points, lobes, depth, phase, aspect), so adding or moving one changes the later blobs too.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<float> scores;
  for (int k = 0; k < 8; ++k) {
    const int n = 20 + static_cast<int>(unit(random) * 51);
    const int lobes = 2 + static_cast<int>(unit(random) * 5);
    const float depth = 0.1f + 0.35f * unit(random), phase = 6.28f * unit(random);
    const float aspect = 0.6f + 0.4f * unit(random);
    const bool clockwise = k % 2 == 1;
    std::string points;
    for (int i = 0; i < n; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(clockwise ? n - i : i) / static_cast<float>(n);
      // Dividing by 1 + depth holds the peak radius at 40 whatever the depth, which fits the
      // 82-unit sprite. At a depth of 0.45 the hollows go down to 40 * 0.55 / 1.45, about 15. The
      // whole number of lobes makes the outline meet itself after a full turn.
      const float r = 40 * (1 + depth * std::sin(static_cast<float>(lobes) * a + phase)) / (1 + depth);
      points += (i ? ", [" : "[") + std::to_string(r * std::cos(a)) + ", " + std::to_string(aspect * r * std::sin(a)) + "]";
    }
    const auto file = dir / ("blob" + std::to_string(k) + ".json");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before Play opens it.
    std::ofstream(file) << R"({"id": "blob)" << k << R"(", "spriteSize": [82, 82], "center": [0, 0], "points": [)"
                        << points << R"(], "layers": [{"color": "#3366FF", "polygons": [[)" << points << "]]}]}";
    SCOPED_TRACE(file.string() + ": " + std::to_string(n) + " points");
    const auto played = Play(file.string(), 1);
    scores.insert(scores.end(), played.begin(), played.end());
  }
  // Sharp and square ones: a deep ten-pointed star (20 points), a gear (70), and an
  // L of 30 points running clockwise.
  std::vector<std::vector<Vector2>> shapes(3);
  for (int i = 0; i < 20; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 20 + std::numbers::pi_v<float> / 2;
    shapes[0].push_back(Vector2(std::cos(a), std::sin(a)) * (i % 2 ? 20.0f : 48.0f));
  }
  // Integer division groups the points in fives: 0 to 4 lie at radius 45, 5 to 9 at 36, and so on,
  // giving seven teeth and seven gaps.
  for (int i = 0; i < 70; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 70;
    shapes[1].push_back(Vector2(std::cos(a), std::sin(a)) * ((i / 5) % 2 ? 36.0f : 45.0f));
  }
  const Vector2 ell[] = {{-25, -45}, {-25, 45}, {10, 45}, {10, -10}, {45, -10}, {45, -45}};
  // The modulo joins the last corner back to the first, so the closing edge is divided as well.
  // Steps stop at 4/5 of an edge because the next edge supplies the corner itself, which avoids
  // doubled points: 6 edges of 5 make 30.
  for (size_t i = 0; i < std::size(ell); ++i)
    for (int k = 0; k < 5; ++k)
      shapes[2].push_back(ell[i] + (ell[(i + 1) % std::size(ell)] - ell[i]) * (static_cast<float>(k) / 5));
  for (size_t k = 0; k < shapes.size(); ++k) {
    std::string points;
    for (const Vector2& p : shapes[k])
      points += (points.empty() ? "[" : ", [") + std::to_string(p.x) + ", " + std::to_string(p.y) + "]";
    const auto file = dir / ("shape" + std::to_string(k) + ".json");
    std::ofstream(file) << R"({"id": "shape)" << k << R"(", "spriteSize": [100, 100], "center": [0, 0], "points": [)"
                        << points << R"(], "layers": [{"color": "#3366FF", "polygons": [[)" << points << "]]}]}";
    SCOPED_TRACE(file.string());
    const auto played = Play(file.string(), 1);
    scores.insert(scores.end(), played.begin(), played.end());
  }
  std::filesystem::remove_all(dir);
  ExpectScores(scores);
}

}  // namespace
}  // namespace ws
