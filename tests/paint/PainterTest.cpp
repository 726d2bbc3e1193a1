/*
 * Checks how a painter picks its brush colour, either solid or running along a gradient. Each
 * GetColorGradient call under a gradient first moves paintTime on by deltaTime / gradientDuration,
 * then maps that phase through gradientTimeEvaluator to a place on the gradient. The tests set
 * Time::deltaTime by hand and make one call per frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "paint/Painter.h"

namespace ws {
namespace {

// Red is 1 - t and blue is t, so a test can read the place on the gradient straight off either
// channel.
Gradient RedToBlue() {
  Gradient g;
  g.SetKeys({{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 1}}, {{1, 0}, {1, 1}});
  return g;
}

class PainterTest : public ::testing::Test {
 protected:
  // Members are built in this order: the scene needs the clock, and the painter reference points
  // into the scene.
  ManualClock clock;
  Scene scene{clock};
  Painter& painter = scene.CreateObject("Brush").AddComponent<Painter>();
  // deltaTime is global, so a value left here would leak into the next test.
  void TearDown() override { Time::Reset(); }
};

struct CycleCase {
  float duration;
  float frameTime;
  int frames;  // the last one closes the cycle
};

class GradientCycleTest : public PainterTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(GradientCycleTest, PhaseReturnsToExactlyZeroAfterOneCycle) {
  const CycleCase c = GetParam();
  painter.SetColor(RedToBlue());
  painter.gradientDuration = c.duration;
  Time::deltaTime = c.frameTime;
  // Stops one call short of the end. With steps of 0.3 the phase reaches 0.9 after three calls;
  // the fourth would make 1.2 and gives 0 instead.
  for (int i = 1; i < c.frames; ++i) painter.GetColorGradient();
  EXPECT_GT(painter.paintTime, 0.5f);
  EXPECT_EQ(painter.GetColorGradient(), Color(1, 0, 0, 1));
  EXPECT_EQ(painter.paintTime, 0.0f);
  painter.GetColorGradient();
  EXPECT_FLOAT_EQ(painter.paintTime, c.frameTime / c.duration) << "the overshoot is dropped, not carried";
}

INSTANTIATE_TEST_SUITE_P(Frames, GradientCycleTest,
                         ::testing::Values(CycleCase{1, 1.0f / 60, 60}, CycleCase{1, 0.3f, 4}, CycleCase{2, 1.0f / 30, 60},
                                           CycleCase{1, 0.25f, 4}, CycleCase{0.5f, 1.0f / 60, 30}));

TEST_F(PainterTest, ColourAndGradientReplaceEachOtherAsChosen) {
  painter.SetColor(Color(0, 1, 0, 1));
  Time::deltaTime = 0.25f;
  EXPECT_EQ(painter.GetColorGradient(), Color(0, 1, 0, 1));
  EXPECT_EQ(painter.paintTime, 0.0f) << "a solid colour moves no phase";

  painter.SetColor(RedToBlue());
  const Color c = painter.GetColorGradient();
  EXPECT_NEAR(c.r, 0.5f, 1e-5f) << "a quarter of the cycle is halfway along the gradient";
  EXPECT_NEAR(c.b, 0.5f, 1e-5f);
  EXPECT_EQ(painter.colorBrush, Color(0, 1, 0, 1)) << "the solid colour stays stored under a gradient";

  // The phase stands still while nothing asks for a colour.
  Time::deltaTime = 5;
  EXPECT_FLOAT_EQ(painter.paintTime, 0.25f);

  painter.SetColor(Color(1, 1, 0, 1));
  EXPECT_FALSE(painter.colorBrushGradient.has_value());
  EXPECT_EQ(painter.GetColorGradient(), Color(1, 1, 0, 1));
}

TEST_F(PainterTest, AGradientRunsThereAndBackWithoutAJump) {
  painter.SetColor(RedToBlue());
  Time::deltaTime = 1.0f / 60;
  Color last = painter.GetColorGradient();
  float bluest = 0;
  // Two cycles, across the phase's return to 0.
  for (int frame = 1; frame < 120; ++frame) {
    const Color c = painter.GetColorGradient();
    // A frame moves the phase by 1/60, and going there and back in one cycle doubles that to 2/60
    // of the gradient. Red and blue each change by that much, 4/60 together; a jump from blue to
    // red would be near 2.
    EXPECT_LE(std::abs(c.r - last.r) + std::abs(c.b - last.b), 4.0f / 60 + 1e-4f) << "frame " << frame;
    bluest = std::max(bluest, c.b);
    last = c;
  }
  EXPECT_GT(bluest, 0.99f) << "the whole gradient is run through";
}

TEST_F(PainterTest, TheEvaluatorMapsThePhaseOntoTheGradient) {
  painter.SetColor(RedToBlue());
  // The curve is 1 at every phase, so the gradient's blue end comes out although the phase is just
  // 0.1.
  painter.gradientTimeEvaluator = AnimationCurve::Constant(0, 1, 1);
  Time::deltaTime = 0.1f;
  EXPECT_EQ(painter.GetColorGradient(), Color(0, 0, 1, 1));
  painter.gradientDuration = 0;
  EXPECT_EQ(painter.GetColorGradient(), Color(0, 0, 1, 1)) << "a cycle of no length holds its phase";
  EXPECT_FLOAT_EQ(painter.paintTime, 0.1f);
}

}  // namespace
}  // namespace ws
