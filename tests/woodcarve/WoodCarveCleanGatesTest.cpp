// The clean step in the woodcarve level: step 0, its screen's reset and finish
// behind their interstitials (at the clean step's own advert positions), and
// what is left to sand in the level's dump.
#include <gtest/gtest.h>

#include "CleanStepFixture.h"
#include "services/AdsPosition.h"
#include "woodcarve/WoodCarveLevelHandler.h"

namespace ws::test {
namespace {

TEST(WoodCarveLevelHandler, TheCleanScreensResetAndFinishGoThroughTheirInterstitialsThenAct) {
  CleanStepFixture f(true, /*ownLevel=*/false);
  auto& handler = f.scene.CreateObject("WoodCarveLevel").AddComponent<WoodCarveLevelHandler>();
  handler.stepClean = &f.step;
  handler.Initiate();
  ASSERT_EQ(handler.stepCount, 1);
  handler.StartLevel();
  f.Wait(1.2f);
  EXPECT_EQ(handler.Dump()["step"], "WoodCarveCleanStep");
  EXPECT_EQ(handler.Dump()["checkPointsLeft"], 100);
  f.Drag(CleanStepFixture::EveryRow());
  EXPECT_EQ(handler.Dump()["checkPointsLeft"], 0);
  ASSERT_TRUE(f.FinishShown());

  const auto tap = [&](SceneObject& button) {
    const auto rect = f.ScreenRect(button);
    ASSERT_TRUE(rect);
    Input::FingerDown(0, rect->center());
    f.Frame();
    Input::FingerUp(0, rect->center());
    f.Frame();
  };
  AdsPosition::positionInterstitial = AdsPosition::none;
  tap(f.view->buttonReset->sceneObject());
  EXPECT_EQ(AdsPosition::positionInterstitial, "woodcarve_clean_reset");
  EXPECT_EQ(handler.Dump()["checkPointsLeft"], 100) << "the reset followed its advert";
  EXPECT_FALSE(f.FinishShown());

  f.Drag(CleanStepFixture::EveryRow());
  ASSERT_TRUE(f.FinishShown());
  AdsPosition::positionInterstitial = AdsPosition::none;
  tap(f.view->buttonFinish->sceneObject());
  EXPECT_EQ(AdsPosition::positionInterstitial, "woodcarve_clean_done");
  EXPECT_FALSE(f.view->IsShowing()) << "finish ends the clean";
  f.Wait(1.2f);
  EXPECT_TRUE(handler.AllStepsDone());
}

}  // namespace
}  // namespace ws::test
