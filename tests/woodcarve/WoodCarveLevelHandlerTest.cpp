// The woodcarve level over its steps: the board level reaches the cut, the
// cut screen's done and reset go through their interstitials (at the cut's own
// advert positions) before they act, and the level is over once its steps are.
#include <gtest/gtest.h>

#include "CarveFixture.h"
#include "services/AdsPosition.h"
#include "woodcarve/WoodCarveLevelHandler.h"

namespace ws {
namespace {

using test::CarveFixture;

TEST(WoodCarveLevelHandler, TheCutScreensResetAndDoneGoThroughTheirInterstitialsThenAct) {
  CarveFixture f(false);
  auto& handler = f.scene.CreateObject("WoodCarveLevel").AddComponent<WoodCarveLevelHandler>();
  handler.stepCut = &f.step;
  handler.Initiate();
  ASSERT_EQ(handler.stepCount, 1);
  handler.levelProperty = LevelProperty::Load(std::string(WOODSHOP_ASSETS_DIR) + "/levels/woodcarve/heart.json");
  ASSERT_TRUE(handler.levelProperty);
  handler.StartLevel();
  EXPECT_EQ(f.step.levelProperty, handler.levelProperty);
  EXPECT_EQ(handler.Dump()["mode"], "woodcarve");
  EXPECT_EQ(handler.Dump()["target"], "heart");
  f.UntilDrivable();
  const float length = f.step.PathLength();
  Input::FingerDown(0, CarveFixture::OnTheBoard());
  f.Frame(60);
  Input::FingerUp(0, CarveFixture::OnTheBoard());
  f.Frame();
  ASSERT_LT(f.step.RemainingPathLength(), length - 4);

  // The reset button, tapped on the screen.
  Input::FingerDown(0, f.OnReset());
  f.Frame();
  Input::FingerUp(0, f.OnReset());
  f.Frame();
  EXPECT_EQ(AdsPosition::positionInterstitial, "woodcarve_cut_reset");
  EXPECT_FLOAT_EQ(f.step.RemainingPathLength(), length) << "the reset followed its advert";

  AdsPosition::positionInterstitial = AdsPosition::none;
  f.step.cutView->Finish();
  EXPECT_EQ(AdsPosition::positionInterstitial, "woodcarve_cut_done");
  EXPECT_FALSE(f.step.touchEnabled) << "done ends the cut";
  f.Frame(static_cast<int>(3.1f / test::kDt));
  EXPECT_TRUE(handler.AllStepsDone());
}

}  // namespace
}  // namespace ws
