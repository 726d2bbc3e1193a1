/*
 * Checks keyframe curves and colour gradients at, between and beyond their keys. Expected values
 * come from shapes with a known formula, such as a parabola, a straight line or smoothstep, so the
 * interpolation is compared with arithmetic and not with stored output.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/AnimationCurve.h"
#include "engine/Gradient.h"

namespace ws {
namespace {

TEST(AnimationCurveTest, HermiteHitsKeysAndFollowsTangents) {
  // value t^2 on [0, 2]: slope 0 at 0, slope 4 at 2. A cubic Hermite with
  // those tangents reproduces the parabola exactly.
  AnimationCurve c{{0, 0, 0, 0}, {2, 4, 4, 0}};
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 4);
  // Halfway along, the end value contributes 0.5 * 4 = 2 and its tangent -0.125 * 2 * 4 = -1,
  // giving 1. The factor 2 is the segment's length, by which tangents must be scaled.
  EXPECT_NEAR(c.Evaluate(1), 1, 1e-5f);
  EXPECT_NEAR(c.Evaluate(1.5f), 2.25f, 1e-5f);
  // Held outside the keys.
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(9), 4);
}

TEST(AnimationCurveTest, FactoryCurves) {
  const AnimationCurve lin = AnimationCurve::Linear(1, 10, 3, 20);
  EXPECT_NEAR(lin.Evaluate(2), 15, 1e-4f);
  EXPECT_NEAR(lin.Evaluate(1.5f), 12.5f, 1e-4f);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
  // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f);  // smoothstep
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3f), 7);
}

TEST(AnimationCurveTest, ThreeKeysUseTheSegmentHoldingTheTime) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  // AddKey returns the index of the new key, or -1 when it refuses; the refused key leaves the
  // count alone, hence 4 keys at the end.
  EXPECT_EQ(c.AddKey(Keyframe{.time = 2, .value = 0, .inTangent = -1, .outTangent = 0}), 2);
  c.keys[1].outTangent = -1;  // a tent: up to 1, down again
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(1.5f), 0.5f, 1e-5f);
  EXPECT_EQ(c.AddKey(1, 3), -1) << "a key at an existing time is refused";
  EXPECT_EQ(c.AddKey(0.5f, 9), 1) << "inserted in time order";
  EXPECT_EQ(c.length(), 4);
}

TEST(AnimationCurveTest, DegenerateCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  const AnimationCurve single{{.time = 1, .value = 3}};
  EXPECT_EQ(single.Evaluate(-1), 3);
  // An infinite tangent is a step holding the earlier key.
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step{{0, 1, 0, inf}, {1, 5, 0, 0}};
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1), 5);
  // NaN compares false with every key time, so it needs a defined result of its own.
  EXPECT_EQ(AnimationCurve::Linear(0, 0, 1, 1).Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(GradientTest, BlendsColourAndAlphaKeysSeparately) {
  Gradient g;
  // Keys given out of order are sorted.
  g.SetKeys({{Color(0, 0, 1, 1), 1}, {Color(1, 0, 0, 1), 0}}, {{1, 0}, {0.5f, 0.5f}, {0, 1}});
  // A quarter of the way from red to blue gives 0.75 red, while alpha runs from 1 to 0.5 over half
  // that span and also reaches 0.75.
  const Color q = g.Evaluate(0.25f);
  EXPECT_NEAR(q.r, 0.75f, 1e-5f);
  EXPECT_NEAR(q.b, 0.25f, 1e-5f);
  EXPECT_NEAR(q.a, 0.75f, 1e-5f);
  const Color h = g.Evaluate(0.75f);
  EXPECT_NEAR(h.a, 0.25f, 1e-5f);
  EXPECT_EQ(g.Evaluate(-1), Color(1, 0, 0, 1));
  EXPECT_EQ(g.Evaluate(2), Color(0, 0, 1, 0));
}

TEST(GradientTest, EmptyIsWhiteAndFixedModeSteps) {
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color(1, 1, 1, 1));
  Gradient g;
  g.SetKeys({{Color(1, 0, 0, 1), 0.5f}, {Color(0, 1, 0, 1), 1}}, {});
  EXPECT_EQ(g.Evaluate(0.1f), Color(1, 0, 0, 1)) << "before the first key: the first key";
  g.mode = GradientMode::Fixed;
  // Fixed mode takes the colour of the key ahead: 0.6 lies between the keys at 0.5 and 1 and
  // yields the latter's green, unblended.
  EXPECT_EQ(g.Evaluate(0.6f), Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace ws
