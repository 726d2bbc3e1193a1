/*
 * Lets the automatic turner play whole levels and checks how close the finished wood comes to the
 * target. Shipped targets go through AutoTurner::Run, while generated and odd ones are parsed from
 * text and played in a new sandbox each, so no wood or chisel state carries over. Closeness is
 * judged by the median and the worst score together, so one poor result cannot hide behind good
 * ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "woodturning/AutoTurner.h"
#include "woodturning/ChiselLibrary.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/TurningSandbox.h"

namespace ws {
namespace {

const std::filesystem::path kAssets = WOODSHOP_ASSETS_DIR;

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; an even
// count, such as six, averages the third and fourth values.
float Median(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

TEST(AutoTurnerTest, TurnsEveryShippedTargetClose) {
  AutoTurnOptions options;
  options.assetsDir = kAssets;
  options.levels = 21;
  const auto results = AutoTurner::Run(options);
  // Stops here on a wrong count, so the median and the minimum below have values to work on.
  ASSERT_EQ(results.size(), 21u);
  std::vector<float> accuracies;
  for (const auto& r : results) {
    std::printf("%s\n", r.ToJson().c_str());
    accuracies.push_back(r.accuracy);
  }
  EXPECT_GE(Median(accuracies), 90.0f);
  EXPECT_GE(*std::min_element(accuracies.begin(), accuracies.end()), 80.0f);
}

// Smooth random profiles of the shipped format that the turner has never seen.
std::string RandomTarget(int seed) {
  Random::InitState(static_cast<uint64_t>(seed));
  const float base = Random::Range(0.4f, 1.4f);
  float a[3], f[3], ph[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = Random::Range(0.0f, 0.35f);
    f[i] = Random::Range(0.3f, 2.0f);
    ph[i] = Random::Range(0.0f, 6.28f);
  }
  std::string s = "{\"id\": \"random_" + std::to_string(seed) + "\", \"points\": [[-3.75, 0]";
  for (int k = 0; k <= 60; ++k) {
    const float x = -3.75f + 7.5f * static_cast<float>(k) / 60.0f;
    float r = base;
    for (int i = 0; i < 3; ++i) r += a[i] * std::sin(f[i] * x + ph[i]);
    // The sum can run from -0.65 to 2.45, so it is held within 0.25 to 1.7.
    r = std::clamp(r, 0.25f, 1.7f);
    s += ", [" + std::to_string(x) + ", " + std::to_string(-r) + "]";
  }
  return s + ", [3.75, 0]]}";
}

TEST(AutoTurnerTest, TurnsUnseenSmoothTargetsClose) {
  const ChiselLibrary chisels = ChiselLibrary::Load(kAssets / "chisels.json");
  std::vector<float> accuracies;
  for (int seed = 1; seed <= 6; ++seed) {
    auto target = TargetLibrary::ParseTarget(RandomTarget(seed), "random");
    ASSERT_TRUE(target);
    TurningSandbox sandbox(chisels);
    AutoTurner turner(sandbox);
    const AutoTurnResult r = turner.Play(target);
    std::printf("%s\n", r.ToJson().c_str());
    // Shows that the score was earned by cutting and not by a target that happens to resemble the
    // log.
    EXPECT_GT(r.cuts, 100);
    accuracies.push_back(r.accuracy);
  }
  EXPECT_GE(Median(accuracies), 90.0f);
  EXPECT_GE(*std::min_element(accuracies.begin(), accuracies.end()), 80.0f);
}

TEST(AutoTurnerTest, SurvivesOddTargetsAndReportsFreshLogScoreWhenItCannotCut) {
  const ChiselLibrary chisels = ChiselLibrary::Load(kAssets / "chisels.json");
  const char* odd[] = {
      // A zig-zag that doubles back along x, a spike to the axis, a piece shorter than the log.
      R"({"id": "zigzag", "points": [[-3,0],[-3,-1],[1,-1.5],[-1,-0.5],[3,-1],[3,0]]})",
      R"({"id": "spike", "points": [[-3.75,0],[-3.75,-1.8],[0,0],[3.75,-1.8],[3.75,0]]})",
      R"({"id": "short", "points": [[-1,0],[-1,-0.6],[1,-0.6],[1,0]]})",
  };
  for (const char* text : odd) {
    auto target = TargetLibrary::ParseTarget(text, "odd");
    ASSERT_TRUE(target);
    TurningSandbox sandbox(chisels);
    AutoTurner turner(sandbox);
    // At most 2500 frames of 1/60 s, about 42 s of play; the check below allows two frames more.
    const AutoTurnResult r = turner.Play(target, 1 / 60.0f, 2500);
    EXPECT_LE(r.frames, 2500 + 2) << text;
    EXPECT_GE(r.accuracy, 5.0f) << text;
  }
  // No chisels: the turner cannot cut, and says how the untouched log scores.
  const ChiselLibrary none;
  TurningSandbox sandbox(none);
  AutoTurner turner(sandbox);
  // Uses the short target, which is well inside the log, so an uncut log has to score low.
  const AutoTurnResult r = turner.Play(TargetLibrary::ParseTarget(odd[2], "odd"));
  EXPECT_EQ(r.cuts, 0);
  EXPECT_LT(r.accuracy, 80.0f);
}

TEST(AutoTurnerTest, RunRefusesABrokenTargetFile) {
  const auto path = std::filesystem::temp_directory_path() / "ws_chisel_broken_target.json";
  {
    std::ofstream out(path);
    // NaN is not a JSON number, so the second point cannot be read.
    out << R"({"id": "broken", "points": [[0, 0], [1, NaN]]})";
  }
  AutoTurnOptions options;
  options.assetsDir = kAssets;
  options.targetFile = path;
  EXPECT_TRUE(AutoTurner::Run(options).empty());
  std::filesystem::remove(path);
}

TEST(AutoTurnResultTest, JsonLine) {
  const AutoTurnResult r{.target = "vase_01", .accuracy = 97.256f, .frames = 1200, .cuts = 300};
  // The accuracy is rounded to two decimals, 97.256 to 97.26, and the comparison also fixes the
  // order of the keys.
  EXPECT_EQ(r.ToJson(), R"({"target":"vase_01","accuracy":97.26,"frames":1200,"cuts":300})");
}

}  // namespace
}  // namespace ws
