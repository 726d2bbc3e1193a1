/*
 * Runs the sponge step in a built scene, one manual frame at a time, and follows the wood's edge
 * as a round ends, a new one starts and the step is reset. The cut edge is remembered, then
 * replaced by a different one, so later checks can tell whether the edge was kept or put back. The
 * same ResetState call is made between rounds, where it must change nothing, and during a round,
 * where it must restore the cut.
 */
#include <gtest/gtest.h>

#include "content/finishing/FinishingPlayLevel.h"
#include "content/finishing/FinishingPlayScene.h"
#include "content/art/GameAssets.h"
#include "content/finishing/SpongePlayStep.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Screen.h"
#include "engine/ui/ScreenRegistry.h"
#include "services/ProcessState.h"
#include "woodturning/Sponge.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningSpongeStep.h"

namespace ws {
namespace {

TEST(SpongePlayStepTest, DoneEndsTheRoundAndANewOneBeginsOnAFreshCutPiece) {
  ProcessState::Reset();
  Screen::SetSize(540, 1170);
  GameAssets::Configure(WOODSHOP_ASSETS_DIR, 32, 16);
  ManualClock clock;
  auto scene = std::make_unique<Scene>(clock);
  FinishingPlayLevel* level = FinishingPlayScene::Build(
      *scene, {.assetsDir = WOODSHOP_ASSETS_DIR, .targetPath = {}, .screenName = "WoodturningSpongeUI"},
      &SpongePlayStep::Build);
  ASSERT_TRUE(level);
  auto* step = dynamic_cast<WoodturningSpongeStep*>(level->step.Get());
  ASSERT_TRUE(step);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) FrameDriver::Step(*scene, &clock, 1.0f / 60.0f);
  };
  // Half a second of frames, after which the screen and the sponge are expected to be in place.
  frames(30);
  const auto& screens = scene->System<ScreenRegistry>();
  ASSERT_TRUE(screens.FindOnScreen("WoodturningSpongeUI"));
  for (const char* name : {"buttonReset", "buttonDone", "sliderSize"})
    EXPECT_TRUE(scene->Find(name)) << name;
  ASSERT_TRUE(step->sponge);
  EXPECT_NEAR(step->sponge->size.x, 0.475f, 1e-3f);
  const std::vector<Vector2> cut = level->wood->Edge();

  // A sanded piece, then done: the step ends at once and comes back on the cut shape.
  std::vector<Vector2> sanded = cut;
  // One point fewer is enough to make this edge unequal to `cut`.
  sanded.pop_back();
  level->wood->SetEdge(sanded);
  level->NextState();
  EXPECT_TRUE(step->isCompleted);
  EXPECT_FALSE(step->sponge->sceneObject().activeSelf());
  level->ResetState();
  EXPECT_EQ(level->wood->Edge(), sanded) << "no reset between rounds";
  // Waits out the replay delay and half a second more; a delay of 1.5 seconds would give 90 + 30 =
  // 120 frames.
  frames(static_cast<int>(level->replayDelay * 60) + 30);
  EXPECT_FALSE(step->isCompleted);
  EXPECT_TRUE(step->sponge->sceneObject().activeSelf());
  EXPECT_EQ(level->wood->Edge(), cut);

  // Reset goes to the step's own.
  level->wood->SetEdge(sanded);
  level->ResetState();
  EXPECT_EQ(level->wood->Edge(), cut);
}

}  // namespace
}  // namespace ws
