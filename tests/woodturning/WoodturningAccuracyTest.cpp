/*
 * Scores half-profiles against each other and pins the results to areas worked out by hand. A
 * radius function is sampled into a polygon, which goes to GameUtils as the cut, the target or
 * both. The error is twice the mismatched area, and without a curve the score is 100 * (1 - error
 * / 27), with a random floor for hopeless pieces. The last test takes its shapes from a
 * WoodShapeController and an EdgeCollider2D instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonExtension.h"
#include "woodturning/GameUtilsAccuracy.h"
#include "woodturning/WoodShapeController.h"

namespace ws {
namespace {

// A target outline as its collider holds it: closed down to the axis, material at y < 0.
std::vector<Vector2> Outline(float x0, float x1, float (*radius)(float), float extra = 0, int samples = 141) {
  // One axis point at each end plus the samples, so 143 points by default. samples must be at
  // least 2, because the step divides by samples - 1.
  std::vector<Vector2> points{{x0, 0}};
  for (int i = 0; i < samples; ++i) {
    const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(samples - 1);
    points.emplace_back(x, -(radius(x) + extra));
  }
  points.emplace_back(x1, 0);
  return points;
}

// A vase of the size the fresh 7.5 x 1.8 log is turned into.
float Vase(float x) { return 0.9f + 0.35f * std::sin(1.2f * x); }
float Flat(float) { return 0.9f; }

// Starts the same closed outline at another vertex and keeps the cyclic order; `by` must not
// exceed the number of points.
std::vector<Vector2> Rotated(std::vector<Vector2> points, size_t by) {
  std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(by), points.end());
  return points;
}

TEST(WoodturningAccuracyTest, ErrorIsTwiceTheMismatchedArea) {
  const auto thin = Outline(-3.75f, 3.75f, [](float) { return 0.45f; });
  const auto full = Outline(-3.75f, 3.75f, Flat);
  const auto log = Outline(-3.75f, 3.75f, [](float) { return 1.8f; });
  // Under-cut and over-cut both count.
  EXPECT_NEAR(GameUtils::CalculateWoodturingError(thin, full), 2 * 7.5f * 0.45f, 1e-3f);
  EXPECT_NEAR(GameUtils::CalculateWoodturingError(full, thin), 2 * 7.5f * 0.45f, 1e-3f);
  // A mismatch of 6.75 square units gives E = 13.5: half marks on the straight-line curve.
  EXPECT_NEAR(GameUtils::CalculateWoodturingError(log, full), 13.5f, 1e-3f);
  EXPECT_NEAR(GameUtils::CalculateWoodturingAccuracy(log, full), 50.0f, 0.01f);
}

TEST(WoodturningAccuracyTest, IdenticalShapesScoreFull) {
  const auto target = Outline(-3.5f, 3.5f, Vase);
  EXPECT_FLOAT_EQ(GameUtils::CalculateWoodturingAccuracy(target, target), 100.0f);
}

TEST(WoodturningAccuracyTest, StartPointOfTheOutlineDoesNotChangeTheScore) {
  Random::InitState(2);
  const auto target = Outline(-3.5f, 3.5f, Vase);
  const auto cut = Outline(-3.6f, 3.4f, [](float x) { return 0.95f + 0.3f * std::sin(1.3f * x); });
  const float reference = GameUtils::CalculateWoodturingAccuracy(cut, target);
  // 142 is the last index of the 143 points, so that case starts on the closing axis point.
  for (size_t by : {1u, 17u, 70u, 142u}) {
    EXPECT_NEAR(GameUtils::CalculateWoodturingAccuracy(Rotated(cut, by), target), reference, 1e-3f) << by;
    EXPECT_NEAR(GameUtils::CalculateWoodturingAccuracy(cut, Rotated(target, by)), reference, 1e-3f) << by;
  }
}

// outside is the extra radius left on the whole cut. Over a length of 7, 0.1 leaves an area of
// 0.7, so the error is 1.4 and the score about 94.8; 0.2 gives about 89.6.
struct OffsetCase {
  float outside;
  float expected;
};

class AccuracyOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(AccuracyOffsetTest, CutJustOutsideTheTargetScoresHigh) {
  const auto target = Outline(-3.5f, 3.5f, Vase);
  const auto cut = Outline(-3.5f, 3.5f, Vase, GetParam().outside);
  EXPECT_NEAR(GameUtils::CalculateWoodturingAccuracy(cut, target), GetParam().expected, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, AccuracyOffsetTest,
                         ::testing::Values(OffsetCase{0.1f, 95.0f}, OffsetCase{0.2f, 90.0f}));

TEST(WoodturningAccuracyTest, FarOffPiecesGetTheRandomFloor) {
  Random::InitState(3);
  const auto target = Outline(-3.5f, 3.5f, Vase);
  // No overlap in x, so both areas count in full: 14.25 + 6.3 gives an error of 41.1. The straight
  // line would be below zero there, which is why the floor of 5 to 12 applies.
  const auto elsewhere = Outline(10, 17.5f, Flat, 1.0f);
  std::vector<float> scores;
  for (int i = 0; i < 40; ++i) {
    const float s = GameUtils::CalculateWoodturingAccuracy(elsewhere, target);
    EXPECT_GE(s, 5.0f);
    EXPECT_LE(s, 12.0f);
    scores.push_back(s);
  }
  EXPECT_NE(*std::min_element(scores.begin(), scores.end()), *std::max_element(scores.begin(), scores.end()));
}

TEST(WoodturningAccuracyTest, CurveReshapesTheRawScore) {
  const auto target = Outline(-3.75f, 3.75f, Flat);
  const auto thin = Outline(-3.75f, 3.75f, [](float) { return 0.45f; });
  // 1 - 6.75 / 27 = 0.75. The curve gets this fraction, not the percentage, so squaring it gives
  // 56.25.
  const float raw = 1 - 2 * 7.5f * 0.45f / 27.0f;
  EXPECT_NEAR(GameUtils::CalculateWoodturingAccuracy(thin, target, [](float a) { return a * a; }),
              100 * raw * raw, 0.01f);
}

TEST(WoodturningAccuracyTest, UncutLogScoresAboutHalfAgainstATypicalTarget) {
  ManualClock clock;
  Scene scene(clock);
  SceneObject& log = scene.CreateObject("Log");
  SceneObject& colliderObject = scene.CreateObject("LogCollider", &log.transform());
  auto& wood = log.AddComponent<WoodShapeController>();
  wood.width = 7.5f;
  wood.height = 1.8f;
  wood.edgeCollider2D = &colliderObject.AddComponent<EdgeCollider2D>();
  wood.InitOrResetState();

  SceneObject& pattern = scene.CreateObject("Pattern");
  auto& target = pattern.AddComponent<EdgeCollider2D>();
  const auto outline = Outline(-3.5f, 3.5f, Vase);
  target.SetPoints(outline);

  // Log area 7.5 * 1.8 = 13.5 less the target's 6.3 leaves 7.2 to remove, an error of 14.4 and a
  // score near 47.
  const float score = GameUtils::CalculateWoodturingAccuracy(wood, target);
  EXPECT_GT(score, 40.0f);
  EXPECT_LT(score, 60.0f);
}

}  // namespace
}  // namespace ws
