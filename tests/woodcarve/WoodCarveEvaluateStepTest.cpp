/*
 * Runs the evaluate step on a wired stage, frame by frame for five seconds, noting when the screen
 * opens and when the confetti object goes on and off. The times and the values handed to the
 * screen are checked after the loop.
 */
#include <gtest/gtest.h>

#include "../board/ShowFixture.h"
#include "level/ToolParticles.h"
#include "woodcarve/WoodCarveEvaluateStep.h"

namespace ws {
namespace {

// Stop does nothing and isPlaying stays true after the first Play, so the confetti's end has to be
// read from its object's active flag.
struct CountingConfetti : ToolParticles {
  int plays = 0;
  void Play() override { ++plays; }
  void Stop() override {}
  bool isPlaying() const override { return plays > 0; }
};

// The router follows the outline exactly: whatever the board, 100 % and three
// stars, the screen 2 s after Begin, confetti on for 4 s from 0.5 s.
TEST(WoodCarveEvaluateStepTest, TheBoardShowsFullMarksAfterConfetti) {
  test::ShowFixture stage;
  auto& step = stage.scene.CreateObject("WoodCarveEvaluateStep").AddComponent<WoodCarveEvaluateStep>();
  SceneObject& confettiObject = stage.scene.CreateObject("Confetti");
  auto& confetti = confettiObject.AddComponent<CountingConfetti>();
  confettiObject.SetActive(false);
  step.confettiVfx = &confetti;
  stage.Wire(step);
  step.rewardMultiplier = 3;
  step.Begin();
  float opened = -1, confettiOn = -1, confettiOff = -1;
  for (float t = 0; t < 5; t += 1 / 60.0f) {
    if (opened < 0 && stage.screen.sceneObject().activeSelf()) opened = t;
    if (confettiOn < 0 && confettiObject.activeSelf()) confettiOn = t;
    // The object starts inactive, so switching off counts only once it has been seen on; otherwise
    // t = 0 would be recorded.
    if (confettiOn >= 0 && confettiOff < 0 && !confettiObject.activeSelf()) confettiOff = t;
    stage.Frame();
  }
  // State is polled once a frame, hence the two frames of slack.
  EXPECT_NEAR(opened, 2.0f, 2 / 60.0f);
  EXPECT_NEAR(confettiOn, 0.5f, 2 / 60.0f);
  EXPECT_NEAR(confettiOff - confettiOn, 4.0f, 2 / 60.0f);
  EXPECT_EQ(confetti.plays, 1);
  EXPECT_EQ(stage.screen.mode, "woodcarve");
  EXPECT_EQ(stage.screen.accuracy, 100);
  EXPECT_EQ(stage.screen.reward, 300);
  EXPECT_TRUE(stage.screen.productKept);
  EXPECT_NEAR(stage.pivotObject.transform().localPosition.z, 11.5f, 1e-3f);
}

}  // namespace
}  // namespace ws
